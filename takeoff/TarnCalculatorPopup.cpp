/*
 * Shows a calculator drop-down with a display above a keypad and hands the result to OnAccept.
 * Buttons go through PressKey and the keyboard through HandleKey; both feed calc_ and refresh the
 * display. Accept finishes the sum and closes the popup, which is deleted on closing, so its
 * members must not be relied on after close().
 */
#include "takeoff/TarnCalculatorPopup.h"

#include "Components/oem/FormatSettings.h"
#include "platform/qt/QtConvert.h"
#include "widgets/HandlerGuard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace tarn {

namespace {

// Key is both the character a button sends to PressKey and the one Button searches for. 'O' stands
// for OK and is not passed to calc_.
struct TCalcKeyFace {
    char Key;
    const char* Caption;
};

// Rows of the keypad; '.' shows the user's decimal separator.
constexpr TCalcKeyFace kCalcKeypad[4][5] = {
    {{'7', "7"}, {'8', "8"}, {'9', "9"}, {'/', "/"}, {'C', "C"}},
    {{'4', "4"}, {'5', "5"}, {'6', "6"}, {'*', "*"}, {'\b', "\u2190"}},
    {{'1', "1"}, {'2', "2"}, {'3', "3"}, {'-', "-"}, {'~', "\u00b1"}},
    {{'0', "0"}, {'.', "."}, {'=', "="}, {'+', "+"}, {'O', "OK"}},
};

} // namespace

TTarnCalculatorPopup::TTarnCalculatorPopup(double value, QWidget* owner)
    : QFrame(owner, Qt::Popup), display_(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::StrongFocus);
    calc_.Reset(value);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::StyledPanel);
    display_->setMinimumHeight(22);
    display_->setAutoFillBackground(true);
    display_->setBackgroundRole(QPalette::Base);
    grid->addWidget(display_, 0, 0, 1, 5);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const TCalcKeyFace& face = kCalcKeypad[row][col];
            auto* b = new QToolButton(this);
            b->setText(face.Key == '.' ? QString(QChar(FormatSettings().DecimalSeparator))
                                       : QString::fromUtf8(face.Caption));
            b->setFixedSize(30, 24);
            // Buttons take no focus, so typed keys keep going to the popup's own keyPressEvent
            // after a click.
            b->setFocusPolicy(Qt::NoFocus);
            const char key = face.Key;
            connect(b, &QToolButton::clicked, this,
                    [this, key] { RunHandler([this, key] { PressKey(key); }); });
            grid->addWidget(b, row + 1, col);
            buttons_.emplace_back(key, b);
        }
    UpdateDisplay();
    adjustSize();
}

QString TTarnCalculatorPopup::DisplayText() const
{
    return display_->text();
}

QToolButton* TTarnCalculatorPopup::Button(char key) const
{
    for (const auto& [k, b] : buttons_)
        if (k == key)
            return b;
    return nullptr;
}

void TTarnCalculatorPopup::PressKey(char key)
{
    if (key == 'O') {
        Accept();
        return;
    }
    calc_.Key(key);
    UpdateDisplay();
}

void TTarnCalculatorPopup::Accept()
{
    // Completes a waiting operation, so 2 + 3 followed by OK hands over 5. After a division by
    // zero the popup stays open showing the error.
    calc_.Key('=');
    UpdateDisplay();
    if (calc_.Error())
        return;
    // The value and the handler are copied to locals because closing leads to the popup's
    // deletion; the handler then runs with the popup already closed.
    const double value = calc_.Value();
    const auto accept = OnAccept;
    close();
    if (accept)
        accept(value);
}

void TTarnCalculatorPopup::UpdateDisplay()
{
    display_->setText(ToQString(calc_.Display()));
}

void TTarnCalculatorPopup::keyPressEvent(QKeyEvent* event)
{
    // Starts as true so that a key whose handling throws is not passed on to QFrame as well.
    bool handled = true;
    RunHandler([&] { handled = HandleKey(*event); });
    if (!handled)
        QFrame::keyPressEvent(event);
}

// True when the key was the calculator's.
bool TTarnCalculatorPopup::HandleKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return true;
    case Qt::Key_Escape:
        // Closes without calling OnAccept, so the caller gets no value.
        close();
        return true;
    case Qt::Key_Backspace:
        PressKey('\b');
        return true;
    case Qt::Key_Delete:
        PressKey('C');
        return true;
    default:
        break;
    }
    const QString text = event.text();
    // Limited to a single ASCII character, since the cast to char below would mangle anything
    // wider.
    if (text.size() == 1 && text[0].unicode() < 128) {
        const char c = static_cast<char>(text[0].unicode());
        // 'O' and '~' are codes for the OK and sign buttons, so typing them is not taken as a key
        // press. A character the calculator does not know goes on to QFrame.
        if (c != 'O' && c != '~' && calc_.Key(c)) {
            UpdateDisplay();
            return true;
        }
    }
    return false;
}

} // namespace tarn
