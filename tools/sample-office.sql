-- A small office for looking at the windows: one professional with her week
-- (Sundays too, so that today's day is never empty),
-- four patients and a day with a done, a waiting, a booked and a fit-in row.
insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL, OCUPACAO, ORGAO_CLASSE, INSCRICAO, SEXO, CIDADE, UF, SITUACAO)
  values (1, 'Dra. Inês Almeida', 1, 'Cirurgiã-Dentista', 'CRO-SP', '12345', 'Feminino', 'Campinas', 'SP', 'A');
insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA, VR_CONSULTA)
  values (1, '08:00;12:00;;', '08:00;12:00;14:00;18:00', '08:00;12:00;14:00;18:00', '08:00;12:00;;',
          '08:00;12:00;14:00;18:00', '08:00;12:00;;', '08:00;12:00;;', 30, 250);
insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, SEXO, CPF) values (1, 'João D''Ávila', 1, 'Masculino', '11144477735');
insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, SEXO) values (2, 'Maria Conceição', 1, 'Feminino');
insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, SEXO) values (3, 'Ana Souza', 1, 'Feminino');
insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, SEXO) values (4, 'Pedro Lima', 1, 'Masculino');
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (1, cast('today' as date) + time '08:00', cast('today' as date) + time '08:30', 'Consulta',
  'Consulta/Realizada', null, 'Realizada', 250, 1, 1, 1);
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (2, cast('today' as date) + time '08:30', cast('today' as date) + time '09:00', 'Retorno',
  'Retorno/Sala de Espera', null, 'Sala de Espera', 0, 1, 2, 1);
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (3, cast('today' as date) + time '09:00', cast('today' as date) + time '09:30', 'Consulta',
  'Consulta/Pendente', 'Dor no dente 36 ao mastigar há uma semana; pedir radiografia panorâmica.', 'Pendente', 250, 1, 3, 1);
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (4, cast('today' as date) + time '09:01', cast('today' as date) + time '09:01',
  'Encaixe-Consulta', 'Encaixe-Consulta/Pendente', null, 'Pendente', 250, 1, 4, 1);
-- Tomorrow's first two, for the call list.
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (5, cast('tomorrow' as date) + time '08:00', cast('tomorrow' as date) + time '08:30', 'Consulta',
  'Consulta/Pendente', null, 'Pendente', 250, 1, 1, 1);
insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA,
  ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (6, cast('tomorrow' as date) + time '08:30', cast('tomorrow' as date) + time '09:00', 'Retorno',
  'Retorno/Pendente', null, 'Pendente', 0, 1, 4, 1);
-- Contacts as the registers keep them: digits only, shown in their shapes.
update PACIENTE set TELEFONE_CELULAR = '19999887766', TELEFONE_FIXO = '1933334444', CEP = '13010000'
  where ID_PACIENTE = 1;
update PACIENTE set TELEFONE_CELULAR = '19988776655', CPF = '52998224725' where ID_PACIENTE = 2;
update PACIENTE set TELEFONE_FIXO = '32345678' where ID_PACIENTE = 3;
-- Medications and the documents of the first consultation: a normal and a
-- controlled prescription and an exam request.
insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, POSOLOGIA_CRIANCA, ID_GRUPO_MEDICAMENTO)
  values (1, 'Amoxicilina 500 mg', 'Caixa com 21 cápsulas', 'Uso oral', 'Cápsula', '1 cápsula de 8 em 8 horas', '1/2 cápsula de 8 em 8 horas', 1);
insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, ID_GRUPO_MEDICAMENTO)
  values (2, 'Ibuprofeno 600 mg', 'Caixa com 10 comprimidos', 'Uso oral', 'Comprimido', '1 comprimido de 12 em 12 horas', 1);
insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, ID_GRUPO_MEDICAMENTO)
  values (3, 'Clonazepam 2 mg', 'Caixa com 30 comprimidos', 'Uso oral', 'Comprimido', '1 comprimido à noite', 1);
insert into RECEITA values (1, 'Normal', cast('today' as date), 30, 1, 1, 1);
insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, DURACAO, RECOMENDACAO, ID_MEDICAMENTO,
  NO_MEDICAMENTO, APRESENTACAO, USO, FORMA) values (1, 1, '1 cápsula de 8 em 8 horas', '7 dias', 'Tomar após as refeições', 1, 'Amoxicilina 500 mg', 'Caixa com 21 cápsulas', 'Uso oral', 'Cápsula');
insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, DURACAO, RECOMENDACAO, ID_MEDICAMENTO,
  NO_MEDICAMENTO, APRESENTACAO, USO, FORMA) values (1, 2, '1 comprimido de 12 em 12 horas', '3 dias', null, 2, 'Ibuprofeno 600 mg', 'Caixa com 10 comprimidos', 'Uso oral', 'Comprimido');
insert into RECEITA values (2, 'Especial', cast('today' as date), 30, 1, 1, 1);
insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, DURACAO, RECOMENDACAO, ID_MEDICAMENTO,
  NO_MEDICAMENTO, APRESENTACAO, USO, FORMA) values (2, 1, '1 comprimido à noite', '30 dias', null, 3, 'Clonazepam 2 mg', 'Caixa com 30 comprimidos', 'Uso oral', 'Comprimido');
insert into PEDIDO_EXAME values (1, cast('today' as date), 60, 1, 1, 1);
insert into ITEM_PEDIDO_EXAME values (1, 1, 4, 'Hemograma', 'Jejum de 4 horas');
insert into ITEM_PEDIDO_EXAME values (1, 2, 1, 'Ácido Úrico', 'Jejum de 8 horas');
insert into ITEM_PEDIDO_EXAME values (1, 3, 2, 'Albumina', null);
insert into ATESTADO values (1, cast('today' as date), 'Atesto, para os devidos fins, que João D''Ávila, CPF 111.444.777-35, esteve sob meus cuidados profissionais e deverá permanecer em repouso por 3 (três) dias, a partir de hoje.', 3, 'K02.1', 1, 1, 1);
