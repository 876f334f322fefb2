/*
 * Turns a QLineEdit into a telephone field. A validator admits only digits and the shape
 * characters. A shaper object reformats the text on each user edit and keeps the cursor after the
 * same digit. A stored number is remembered in a dynamic property, and PhoneValue and
 * HoldsAcceptablePhone use it to hand back that number untouched while the text still shows it.
 */
#include "forms/phonefield.h"

#include "core/formats.h"
#include "core/phonenumber.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

const char* const StoredProperty = "phoneStored";

// Digits and the characters of the shape, at most PhoneMaxDigits digits.
class PhoneValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        int digits = 0;
        for (QChar c : input) {
            // Only ASCII digits count; digits of other scripts make the text Invalid.
            if (c.isDigit() && c.unicode() < 128)
                ++digits;
            else if (!QStringLiteral("()- ").contains(c))
                return Invalid;
        }
        // Too few digits are still Acceptable here; completeness is left to HoldsAcceptablePhone.
        return digits <= PhoneMaxDigits ? Acceptable : Invalid;
    }
};

// Keeps the shape while the user types; Backspace and Delete step over the
// shape's characters to the digit beside them.
class PhoneShaper : public QObject {
public:
    explicit PhoneShaper(QLineEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->setValidator(new PhoneValidator(edit));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &PhoneShaper::reshape);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With a selection, Backspace and Delete keep their plain meaning of removing it.
        if (watched == m_edit && event->type() == QEvent::KeyPress && !m_edit->hasSelectedText()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const QString text = m_edit->text();
            int position = m_edit->cursorPosition();
            if (key == Qt::Key_Backspace) {
                // In "(41) 9" with the cursor at 5, the space and ')' are skipped and the cursor
                // moves to 3, so the key then erases the '1'.
                while (position > 0 && !text.at(position - 1).isDigit())
                    --position;
                m_edit->setCursorPosition(position);
            } else if (key == Qt::Key_Delete) {
                while (position < text.size() && !text.at(position).isDigit())
                    ++position;
                m_edit->setCursorPosition(position);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void reshape(const QString& text)
    {
        // Digits left of the cursor are counted before reshaping, so the cursor can be put back
        // after the same digit in the new shape.
        const int digitsBefore = int(DigitsOnly(text.left(m_edit->cursorPosition())).size());
        const QString shaped = PhoneTypingText(text);
        // setText is skipped when the shape already matches, which keeps the cursor and the undo
        // history.
        if (shaped == text)
            return;
        m_edit->setText(shaped);
        m_edit->setCursorPosition(PhoneCursorAfterDigits(shaped, digitsBefore));
    }

    QLineEdit* m_edit;
};

} // namespace

void MakePhoneField(QLineEdit* edit)
{
    if (IsPhoneField(edit))
        return;
    edit->setInputMask(QString());
    edit->setProperty("phoneField", true);
    edit->setMaxLength(20);
    new PhoneShaper(edit);
}

bool IsPhoneField(const QLineEdit* edit) { return edit && edit->property("phoneField").toBool(); }

void ShowStoredPhone(QLineEdit* edit, const QString& stored)
{
    edit->setProperty(StoredProperty, stored.trimmed());
    edit->setText(PhoneText(stored.trimmed()));
}

namespace {

bool Unchanged(const QLineEdit* edit)
{
    const QString stored = edit->property(StoredProperty).toString();
    return !stored.isEmpty() && edit->text() == PhoneText(stored);
}

} // namespace

QString PhoneValue(const QLineEdit* edit)
{
    return Unchanged(edit) ? edit->property(StoredProperty).toString() : DigitsOnly(edit->text());
}

bool HoldsAcceptablePhone(const QLineEdit* edit)
{
    return Unchanged(edit) || IsAcceptablePhone(DigitsOnly(edit->text()));
}
