// Numbers in words and the receipt's texts.
#include "documents/documenttexts.h"
#include "documents/numberinwords.h"

#include <QTest>

class NumberInWordsTest : public QObject {
    Q_OBJECT
private slots:
    // Values are in ten-thousandths of a real: 10000 is one real and 100 one centavo. Zero and
    // negatives give "***". "mil e" appears only when one word follows and no centavos do
    // (12000000 versus 12005000), and whole millions take "de reais".
    void currency_data()
    {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("words");
        // Each value is kept beside its words, and the row is named after the value.
        const struct {
            qint64 value;
            const char* words;
        } cases[] = {
            {0, "***"},
            {-10000, "***"},
            {100, "um centavo"},
            {2000, "vinte centavos"},
            {5000, "cinquenta centavos"},
            {10000, "um real"},
            {15000, "um real e cinquenta centavos"},
            {20000, "dois reais"},
            {200000, "vinte reais"},
            {210000, "vinte e um reais"},
            {1000000, "cem reais"},
            {1010000, "cento e um reais"},
            {1200000, "cento e vinte reais"},
            {1500000, "cento e cinquenta reais"},
            {1505000, "cento e cinquenta reais e cinquenta centavos"},
            {1999900, "cento e noventa e nove reais e noventa e nove centavos"},
            {10000000, "mil reais"},
            {10010000, "mil e um reais"},
            {11000000, "mil e cem reais"},
            {12000000, "mil e duzentos reais"},
            {12005000, "mil duzentos reais e cinquenta centavos"},
            {12300000, "mil duzentos e trinta reais"},
            {25000000, "dois mil e quinhentos reais"},
            {210000000, "vinte e um mil reais"},
            {10000000000, "um milhão de reais"},
            {10000005000, "um milhão de reais e cinquenta centavos"},
            {12000000000, "um milhão e duzentos mil reais"},
            {20000000000, "dois milhões de reais"},
            {10000000000000, "um bilhão de reais"},
            {20000000000000000, "dois trilhões de reais"},
            {12005099, "mil duzentos reais e cinquenta centavos"},   // ten-thousandths beyond the centavos dropped
        };
        for (const auto& c : cases)
            QTest::addRow("%lld", c.value) << c.value << QString::fromUtf8(c.words);
    }

    void currency()
    {
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, words);
        QCOMPARE(CurrencyInWords(tenThousandths), words);
    }

    // The same groupings as the currency rows, without units: 1200 keeps "mil e", 1230 drops it,
    // and 0 also gives "***".
    void integer_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("words");
        const struct {
            qint64 number;
            const char* words;
        } cases[] = {{1, "um"},         {3, "três"},          {15, "quinze"},
                     {20, "vinte"},      {21, "vinte e um"},   {30, "trinta"},
                     {40, "quarenta"},   {50, "cinquenta"},    {60, "sessenta"},
                     {70, "setenta"},    {80, "oitenta"},      {90, "noventa"},
                     {99, "noventa e nove"}, {100, "cem"},     {101, "cento e um"},
                     {365, "trezentos e sessenta e cinco"},    {1000, "mil"},
                     {1001, "mil e um"}, {1200, "mil e duzentos"}, {1230, "mil duzentos e trinta"},
                     {2000, "dois mil"}, {1000000, "um milhão"}, {0, "***"}};
        for (const auto& c : cases)
            QTest::addRow("%lld", c.number) << c.number << QString::fromUtf8(c.words);
    }

    void integer()
    {
        QFETCH(qint64, number);
        QFETCH(QString, words);
        QCOMPARE(IntegerInWords(number), words);
    }

    void receiptTexts_data()
    {
        // The fee is in reais as a double; valor uses dots for thousands and a comma before the
        // centavos.
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("rg");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cpf") << 150.0 << "12345678901" << "11222333"
                             << "R$ 150,00"
                             << "Recebi de Ana D'Ávila, CPF 123.456.789-01, a importância de cento e cinquenta reais "
                                "referente à consulta realizada nesta data.";
        // With no CPF, the RG is printed exactly as given; with neither, the clause is left out,
        // as the next row shows.
        QTest::newRow("rg only") << 1234.5 << "" << "11.222.333-4"
                                 << "R$ 1.234,50"
                                 << "Recebi de Ana D'Ávila, RG 11.222.333-4, a importância de mil duzentos e trinta e "
                                    "quatro reais e cinquenta centavos referente à consulta realizada nesta data.";
        QTest::newRow("neither, fee 0") << 0.0 << "" << ""
                                        << "R$ 0,00"
                                        << "Recebi de Ana D'Ávila, a importância de *** referente à consulta "
                                           "realizada nesta data.";
        // A three-digit CPF fills only the first group of the pattern and blanks the rest; the
        // fee's third decimal leaves 89 centavos.
        QTest::newRow("millions") << 1234567.891 << "123" << ""
                                  << "R$ 1.234.567,89"
                                  << "Recebi de Ana D'Ávila, CPF 123.   .   -  , a importância de um milhão e duzentos e "
                                     "trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e nove centavos "
                                     "referente à consulta realizada nesta data.";
    }

    void receiptTexts()
    {
        QFETCH(double, fee);
        QFETCH(QString, cpf);
        QFETCH(QString, rg);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        QCOMPARE(ReceiptValor(fee), valor);
        QCOMPARE(ReceiptTexto(QStringLiteral("Ana D'Ávila"), cpf, rg, fee), texto);
    }

    void digitPatterns()
    {
        QCOMPARE(FormatCnpj("12345678000190"), QStringLiteral("12.345.678/0001-90"));
        // An empty CPF still yields the full pattern, with blanks.
        QCOMPARE(FormatCpf(""), QStringLiteral("   .   .   -  "));
        // Digits past the eleventh stay in the last group.
        QCOMPARE(FormatCpf("1234567890123"), QStringLiteral("123.456.789-0123"));
    }
};

#include "testregistry.h"
QUELVO_TEST(NumberInWordsTest)
#include "numberinwords_test.moc"
