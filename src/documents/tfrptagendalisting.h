#pragma once
// What the two agenda listings share: a key field (professional or patient)
// with its search button and name, a period with a default, and "Visualizar"
// and "Imprimir" that hand key and period to the listing's binding operation.
// An empty key lists everyone; a period without appointments is said so.
#include "documents/tfzrptform.h"

#include <QDate>
#include <memory>

class IdLookup;
class QLineEdit;
class TfDAC;

// The default period: 1 January of the date's year to the last day of its month.
QDate DefaultPeriodStart(const QDate& today);
QDate DefaultPeriodEnd(const QDate& today);

class TfRptAgendaListing : public TfzRptForm {
    Q_OBJECT
public:
    ~TfRptAgendaListing() override;

    QLineEdit* edId() const { return m_id; }
    QLineEdit* edNome() const { return m_nome; }
    QLineEdit* edDtInicial() const { return m_dtInicial; }
    QLineEdit* edDtFinal() const { return m_dtFinal; }

    void btnVisualizarClick() override;
    void btnImprimirClick() override;

protected:
    TfRptAgendaListing(const QString& windowName, const QString& caption, const QString& keyLabel,
                       QWidget* parent);

    // The window's own module, for its lookup.
    TfDAC* module() const { return m_module.get(); }
    // Set by the subclass once it has attached its lookup to edId().
    void setLookup(IdLookup* lookup);
    // The binding operation of the listing.
    virtual QString Listing(const QString& id, const QString& start, const QString& end, int copies) = 0;

    void FormShow() override;

private:
    void Produce(int copies);

    std::unique_ptr<TfDAC> m_module;
    IdLookup* m_lookup = nullptr;
    QString m_keyLabel;
    QString m_refusedKey;   // the key the lookup last said was unknown
    QLineEdit* m_id;
    QLineEdit* m_nome;
    QLineEdit* m_dtInicial;
    QLineEdit* m_dtFinal;
};
