/*
 * Shows a message with an icon and a chosen set of buttons, in a box sized to its text.
 * SetButtonSet, SetDefaultButton, SetWide and SetMessage prepare it; SetMessage measures against
 * the current width and height, so the width has to be settled before it. On showing, the box is
 * centred, the icon is drawn for the dialog type and the help viewer is set up. Escape and the
 * close box go through done, which runs FormCloseQuery before the box is hidden.
 */
#include "widgets/dlgAdvMessage.h"

#include "platform/qt/QtConvert.h"
#include "platform/shell/HelpViewer.h"
#include "widgets/AdvGlowButton.h"
#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormStyler.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVariant>
#include <QtDebug>
#include <functional>
#include <string>

namespace tarn {

namespace {

constexpr int kMessageMinWidth = 300;
constexpr int kMessageMinHeight = 197;
constexpr int kMessageWideLimit = 750;
constexpr int kMessageLabelLeft = 64;

// The message box cannot show its own failure in another box: it goes to the log.
void RunBoxHandler(const std::function<void()>& body)
{
    // The message is passed as an argument, so a percent sign in it is not read as a format.
    RunHandler(body, [](const std::string& message) { qWarning("%s", message.c_str()); });
}

} // namespace

TdlgAdvMessage::TdlgAdvMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Information");
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);
    setMinimumSize(kMessageMinWidth, kMessageMinHeight);
    resize(kMessageMinWidth, kMessageMinHeight);

    pnlDialog = new TAdvPanel(this);
    SetAlign(pnlDialog, alClient);
    pnlButtons = new TTarnAdvGroupBox(pnlDialog);
    pnlButtons->SetBorder(false);
    pnlButtons->resize(pnlButtons->width(), 49);
    SetAlign(pnlButtons, alBottom);
    pnlDlgMain = new TTarnAdvGroupBox(pnlDialog);
    pnlDlgMain->SetBorder(false);
    SetAlign(pnlDlgMain, alClient);

    Image1 = new QLabel(pnlDlgMain);
    Image1->setGeometry(16, 16, 32, 32);
    Label1 = new QLabel(pnlDlgMain);
    Label1->setGeometry(kMessageLabelLeft, 16, 200, 13);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto makeButton = [this](const char* caption, int result) {
        auto* b = new TAdvGlowButton(caption, pnlButtons);
        b->SetModalResult(result);
        b->setGeometry(0, 8, 72, 33);
        // Qt makes a focused auto-default button the default one; switching this off keeps the
        // choice made by SetDefaultButton.
        b->setAutoDefault(false);
        return b;
    };
    btnYes = makeButton("Yes", mrYes);
    btnNo = makeButton("No", mrNo);
    btnCancel = makeButton("Cancel", mrCancel);
    btnOK = makeButton("OK", mrOk);
    setTabOrder(btnYes, btnNo);
    setTabOrder(btnNo, btnCancel);
    setTabOrder(btnCancel, btnOK);

    afsDialog = new TAdvFormStyler(this);
    afsDialog->SetStyle(tsWindows10);
    AlignControls(this);
    FormCreate();
}

void TdlgAdvMessage::FormCreate()
{
    fActivated = false;
    FWide = false;
    fCurrentStyle = tsCustom;
}

TColor TdlgAdvMessage::AppColor() const
{
    return afsDialog->AppColor();
}

void TdlgAdvMessage::SetAppColor(TColor color)
{
    if (afsDialog->AppColor() != color)
        afsDialog->SetAppColor(color);
}

TTMSStyle TdlgAdvMessage::Theme() const
{
    return afsDialog->Style();
}

void TdlgAdvMessage::SetTheme(TTMSStyle style)
{
    afsDialog->SetStyle(style);
}

void TdlgAdvMessage::SetButtonSet(TMsgDlgButtons buttons)
{
    FButtonSet = buttons;
    btnYes->setVisible(buttons.Contains(mbYes));
    btnNo->setVisible(buttons.Contains(mbNo));
    btnOK->setVisible(buttons.Contains(mbOK));
    btnCancel->setVisible(buttons.Contains(mbCancel));
    // Hidden buttons take no space, so the row is laid out again after each change of the set.
    FormResize();
}

void TdlgAdvMessage::SetDefaultButton(TMsgDlgBtn button)
{
    FDefaultButton = button;
    btnYes->setDefault(button == mbYes);
    btnNo->setDefault(button == mbNo);
    btnOK->setDefault(button == mbOK);
    btnCancel->setDefault(button == mbCancel);
}

void TdlgAdvMessage::SetWide(bool wide)
{
    FWide = wide;
    // A 1920-pixel screen gives 750, a 640-pixel one 640. If the screen is narrower than the
    // minimum width, the minimum is lowered first, since it would otherwise hold the box wider
    // than the screen.
    const int width = wide ? std::min(ScreenMetrics().Width, kMessageWideLimit) : minimumWidth();
    if (width < minimumWidth())
        setMinimumWidth(width);
    resize(width, height());
    FormResize();
}

// The box's height follows the text: h is the height of a line, f what the box needs
// besides six lines; n counts the wrapped lines plus one, at least four.
void TdlgAdvMessage::SetMessage(const std::string& message)
{
    FMessage = message;
    // Holds the text as passed in, without the line breaks that may be put in front of it below.
    setProperty("tarnMessage", ToQString(message));
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    // With a line height of 13 and a box height of 197, f is 197 - 78 = 119. A count of 9 then
    // needs 9 × 13 + 2 + 119 = 238, so the box grows to 238.
    const int f = height() - 6 * h;
    const int w = pnlDlgMain->contentsRect().width() - Label1->x() - 16;
    QString text = ToQString(message);
    // CR LF is replaced before a lone CR, otherwise one break would count as two lines. The
    // replacements work on a copy used only for counting.
    const QStringList lines = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    int n = 1;
    for (const QString& line : lines) {
        if (line.isEmpty())
            n += 1;
        else if (w > 0)
            n += (metrics.horizontalAdvance(line) + w - 1) / w;
    }
    if (n < 4) {
        // Short messages are moved down with empty lines: a single line gives n = 2, so two breaks
        // go in front.
        text = QString(4 - n, '\n') + text;
        n = 4;
    }
    Label1->setText(text);
    Label1->setGeometry(Label1->x(), Label1->y(), w, n * h);
    // The box only grows here; a shorter message leaves its height unchanged.
    if (n * h + 2 + f > height())
        resize(width(), n * h + 2 + f);
    AlignControls(this);
}

// The result indexes kIcons in FormShow, so both orders must agree: critical, information,
// warning. Types other than error and information get the warning icon.
int TdlgAdvMessage::IconIndex() const
{
    switch (FDialogType) {
    case mtError:
        return 0;
    case mtInformation:
        return 1;
    default:
        return 2;
    }
}

void TdlgAdvMessage::FormResize()
{
    AlignControls(this);
    Label1->resize(pnlDlgMain->contentsRect().width() - Label1->x() - 16, Label1->height());
    int right = pnlButtons->width() - 16;
    // Places the buttons from right to left. On a panel 300 wide, with buttons of 72, Cancel goes
    // to 284 - 72 = 212 and OK to 204 - 72 = 132. isHidden is used because it also gives the right
    // answer before the box is shown, when isVisible is false for every button.
    for (TAdvGlowButton* b : {btnCancel, btnOK, btnNo, btnYes}) {
        if (b->isHidden())
            continue;
        b->move(right - b->width(), b->y());
        right = b->x() - 8;
    }
}

void TdlgAdvMessage::HandleDpiChanged(int newDpi, const QRect& suggested)
{
    ScaleForDpi(*this, newDpi, suggested);
}

void TdlgAdvMessage::FormShow()
{
    HelpViewer().Initialize(HelpFile);
    fCurrentStyle = afsDialog->Style();
    static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_MessageBoxCritical,
                                                        QStyle::SP_MessageBoxInformation,
                                                        QStyle::SP_MessageBoxWarning};
    QPixmap icon(32, 32);
    // A new pixmap has undefined content, so it is filled first; the panel's colour then shows
    // through the transparent parts of the icon.
    icon.fill(pnlDlgMain->palette().color(QPalette::Window));
    QPainter painter(&icon);
    style()->standardIcon(kIcons[IconIndex()]).paint(&painter, QRect(0, 0, 32, 32));
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    Image1->setPixmap(icon);
}

void TdlgAdvMessage::FormActivate()
{
    fActivated = true;
}

void TdlgAdvMessage::FormCloseQuery(bool& canClose)
{
    HelpViewer().Uninitialize(ApplicationHelpFile());
    canClose = true;
}

void TdlgAdvMessage::showEvent(QShowEvent* event)
{
    // Centring comes before the base handler, which positions a dialog itself if it has not been
    // moved yet.
    CentreWindow(*this, ApplicationMainForm());
    QDialog::showEvent(event);
    RunBoxHandler([this] {
        FormShow();
        FormActivate();
    });
}

bool TdlgAdvMessage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !showHint_)
        return true;
    if (event->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QDialog::event(event);
}

void TdlgAdvMessage::closeEvent(QCloseEvent* event)
{
    // Ignored so that hiding is left to done. Unlike reject, this does not look at the button set:
    // the close box gives mrCancel even when Cancel is not offered.
    event->ignore();
    RunBoxHandler([this] { done(mrCancel); });
}

// Escape answers Cancel only when the box offers it.
void TdlgAdvMessage::reject()
{
    // isHidden reflects what SetButtonSet chose; without Cancel, Escape does nothing.
    if (!btnCancel->isHidden())
        RunBoxHandler([this] { done(mrCancel); });
}

void TdlgAdvMessage::done(int result)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        QDialog::done(result);
}

void TdlgAdvMessage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

} // namespace tarn
