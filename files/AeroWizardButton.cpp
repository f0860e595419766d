/*
 * Lays three tool buttons side by side in a strip of 64 by 25 pixels and passes their signals to
 * optional handlers through RunHandler, with a null sender. The enabled states are kept by the
 * buttons themselves, so the owner's settings and queries go straight to them.
 */
#include "files/AeroWizardButton.h"

#include "widgets/HandlerGuard.h"

#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace tarn {

namespace {

constexpr int kButtonSide = 25;
constexpr int kArrowWidth = 14;

} // namespace

TAeroWizardButton::TAeroWizardButton(QWidget* parent) : QWidget(parent)
{
    back_ = new QToolButton(this);
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolTip(QStringLiteral("Back"));
    back_->setAutoRaise(true);
    back_->setGeometry(0, 0, kButtonSide, kButtonSide);
    forward_ = new QToolButton(this);
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setToolTip(QStringLiteral("Forward"));
    forward_->setAutoRaise(true);
    forward_->setGeometry(kButtonSide, 0, kButtonSide, kButtonSide);
    drop_ = new QToolButton(this);
    drop_->setArrowType(Qt::DownArrow);
    drop_->setToolTip(QStringLiteral("Recent Folders"));
    drop_->setAutoRaise(true);
    drop_->setPopupMode(QToolButton::InstantPopup);
    // The down arrow is already the button's whole picture, so the small menu indicator that Qt
    // would add is hidden.
    drop_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    drop_->setGeometry(2 * kButtonSide, 0, kArrowWidth, kButtonSide);
    resize(2 * kButtonSide + kArrowWidth, kButtonSide);
    // The buttons have fixed places and do not follow the widget's size, so a smaller widget would
    // cut off the arrow.
    setMinimumSize(size());
    connect(back_, &QToolButton::clicked, this, [this] {
        if (OnBackClick)
            RunHandler([this] { OnBackClick(nullptr); });
    });
    connect(forward_, &QToolButton::clicked, this, [this] {
        if (OnForwardClick)
            RunHandler([this] { OnForwardClick(nullptr); });
    });
    connect(drop_, &QToolButton::pressed, this, [this] {
        if (OnDropDown)
            RunHandler([this] { OnDropDown(nullptr); });
    });
}

void TAeroWizardButton::SetBackEnabled(bool enabled)
{
    back_->setEnabled(enabled);
}

void TAeroWizardButton::SetForwardEnabled(bool enabled)
{
    forward_->setEnabled(enabled);
}

bool TAeroWizardButton::BackEnabled() const
{
    // Answers the effective state: in Qt a child is also disabled while its parent is, whatever
    // was set here.
    return back_->isEnabled();
}

bool TAeroWizardButton::ForwardEnabled() const
{
    return forward_->isEnabled();
}

void TAeroWizardButton::SetDropDownMenu(QMenu* menu)
{
    drop_->setMenu(menu);
}

} // namespace tarn
