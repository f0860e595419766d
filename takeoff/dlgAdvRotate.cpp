/*
 * Keeps an angle as text in one edit and converts it to whole hundredths of a degree whenever it
 * is needed; no separate copy is stored. Rotation reads the edit, and Step adds to that result and
 * writes it back, so stepping and the final answer round alike. OkClick has the edit check its own
 * range, while Rotation limits the angle silently.
 */
#include "takeoff/dlgAdvRotate.h"

#include "Components/oem/TarnNumbers.h"
#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvUpDown.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

constexpr int kRotateWidth = 325;
constexpr int kRotateHeight = 252;
// In hundredths of a degree, so 18000 is 180 degrees; the edit's limits and both clamps derive
// from it.
constexpr int kMaxRotation = 18000;

// The up-down's own position stays at 0; each click only gives a direction.
TTarnAdvUpDown* NewRotationUpDown(QWidget* parent, const QString& caption, int left, int top)
{
    NewDialogLabel(caption, parent, {left - 7, top, 34, 16}, Qt::AlignCenter);
    auto* upDown = new TTarnAdvUpDown(parent);
    upDown->Min = -1;
    upDown->Max = 1;
    upDown->setGeometry(left, top + 18, 20, 34);
    return upDown;
}

} // namespace

TdlgAdvRotate::TdlgAdvRotate(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    ApplyDialogDefaults(*this,
                        {"dlgAdvRotate", "Rotation", kRotateWidth, kRotateHeight, "Rotation Dialog",
                         "software\\quorvan\\DorvanaXL\\rotation dialog"});

    lblText = NewWrappedText("Enter the desired rotation in degrees. Positive values result in a "
                             "counterclockwise rotation. Negative values result in a clockwise "
                             "rotation. Accuracy is 1/100th of a degree.",
                             pnlDlgMain, {14, 14, 212, 84});
    NewDialogLabel("Rotation", pnlDlgMain, {14, 112, 60, 22});
    edRotation = NewFloatEdit(pnlDlgMain, 2, 0, {74, 112, 80, 22});
    edRotation->MinValue = -kMaxRotation / 100.0;
    edRotation->MaxValue = kMaxRotation / 100.0;
    edRotation->MinMaxEnable = true;

    udUnits = NewRotationUpDown(pnlDlgMain, "1", kRotateWidth - 104, 170);
    udTenths = NewRotationUpDown(pnlDlgMain, "0.1", kRotateWidth - 70, 170);
    udHundredths = NewRotationUpDown(pnlDlgMain, "0.01", kRotateWidth - 36, 170);
    // The returned handler copies this and the step size, since it runs long after the local
    // stepBy is gone.
    const auto stepBy = [this](int hundredths) {
        return [this, hundredths](TUDBtnType button, TObject* sender) {
            // Back to 0, the middle of -1 to 1, so the next click has room in either direction.
            static_cast<TTarnAdvUpDown*>(sender)->SetPosition(0);
            Step(button == btNext ? hundredths : -hundredths);
        };
    };
    udUnits->OnClick = stepBy(100);
    udTenths->OnClick = stepBy(10);
    udHundredths->OnClick = stepBy(1);

    btnOK->move(kRotateWidth - 84, 14);
    btnCancel->move(kRotateWidth - 84, 53);
    setTabOrder(edRotation, btnOK);
    setTabOrder(btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { OkClick(); }); });
}

int TdlgAdvRotate::DegreesToHundredths(double degrees)
{
    // std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(degrees))
        return 0;
    // Limited before the conversion, so a huge number cannot overflow the int: 1e12 gives 18000.
    const double limited = std::clamp(degrees, -kMaxRotation / 100.0, kMaxRotation / 100.0);
    const double hundredths = limited * 100;
    // A value with at most two decimals lies within rounding noise of a whole hundredth
    // (0.29 × 100 is 28.999999999999996); anything further out truncates toward zero.
    const double nearest = std::nearbyint(hundredths);
    if (std::fabs(hundredths - nearest) < 1e-7)
        return static_cast<int>(nearest);
    return static_cast<int>(Trunc(hundredths));
}

int TdlgAdvRotate::Rotation() const
{
    double degrees = 0;
    if (!edRotation->TryFloatValue(degrees))
        return 0;
    return DegreesToHundredths(degrees);
}

void TdlgAdvRotate::Step(int hundredths)
{
    // Starts from whole hundredths and stops at the limit: 179.5 stepped up by 1 degree is 17950 +
    // 100, cut to 18000. From a text that is no number the step itself becomes the angle.
    const int angle = std::clamp(Rotation() + hundredths, -kMaxRotation, kMaxRotation);
    edRotation->SetFloatValue(angle / 100.0);
}

void TdlgAdvRotate::OkClick()
{
    // Result 0 means the dialog has not ended.
    if (!edRotation->Validate())
        SetModalResult(0);
}

} // namespace tarn
