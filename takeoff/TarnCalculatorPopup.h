#pragma once
// TTarnCalculatorPopup: the small calculator that drops down from a calculator edit. It
// starts with the edit's value; the keys of its buttons and of the keyboard go to a
// TTarnCalculator. OK (or Enter) hands the result to OnAccept and closes; Escape or a click
// elsewhere closes without a result. It deletes itself when closed.

#include "takeoff/TarnCalculator.h"

#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

namespace tarn {

class TTarnCalculatorPopup : public QFrame {
    Q_OBJECT
public:
    // `owner` is the edit it drops down from.
    TTarnCalculatorPopup(double value, QWidget* owner);

    std::function<void(double value)> OnAccept;

    QString DisplayText() const;
    // A calculator key as its button gives it (see TTarnCalculator); 'O' is OK.
    void PressKey(char key);
    QToolButton* Button(char key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Accept();
    void UpdateDisplay();
    bool HandleKey(const QKeyEvent& event);

    TTarnCalculator calc_;
    QLabel* display_;
    std::vector<std::pair<char, QToolButton*>> buttons_;
};

} // namespace tarn
