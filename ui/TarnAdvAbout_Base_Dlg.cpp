/*
 * Builds the about form's controls once in the constructor and places them again at each resize.
 * The version is read in FormShow, so ExeName and VersionReader must be set before the form is
 * shown. A double click on the picture travels from its own handler through Guarded to the form's
 * OnDoubleClick.
 */
#include "ui/TarnAdvAbout_Base_Dlg.h"

#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "ui/DialogParts.h"
#include "ui/PaintBox.h"
#include "ui/VersionReader.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tarn {

namespace {

// The program picture: a framed tile with the product's initials; no artwork ships here.
class TAboutProgramPicture : public TPaintBox {
public:
    using TPaintBox::TPaintBox;
    std::function<void()> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Accepting the event keeps Qt from passing the double click on to the parent widget.
        event->accept();
        if (OnDblClick)
            OnDblClick();
    }
};

void PaintAboutPlaceholder(QPainter& painter, const QRect& r)
{
    painter.fillRect(r, QColor(46, 110, 158));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(r.adjusted(3, 3, -4, -4));
    QFont font = painter.font();
    font.setBold(true);
    // The letters scale with the tile: a height of 64 gives 64 / 3 = 21 pixels.
    font.setPixelSize(r.height() / 3);
    painter.setFont(font);
    painter.drawText(r, Qt::AlignCenter, QStringLiteral("SX"));
}

} // namespace

TTarnAdvAbout_Base_Dlg::TTarnAdvAbout_Base_Dlg(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    setWindowTitle("About");
    resize(379, 292);
    PosSaver->DefaultWidth = 387;
    PosSaver->DefaultHeight = 323;
    SetINISection("About Box");
    SetUseINI(true);

    Panel1 = new TTarnAdvGroupBox(pnlDlgMain);
    Panel1->resize(361, 232);
    auto* picture = new TAboutProgramPicture(Panel1);
    picture->setGeometry(16, 16, 64, 64);
    // The picture owns this handler, so the captured pointer cannot outlive the widget it points
    // to.
    picture->OnPaint = [picture](QPainter& p) { PaintAboutPlaceholder(p, picture->rect()); };
    // The handler opens another dialog (the credits), whose failure the box shows and outlives.
    picture->OnDblClick = [this] {
        Guarded([this] {
            if (OnDoubleClick)
                OnDoubleClick(this);
        });
    };
    ProgramIcon = picture;
    lblVersionCaption = MakeFormLabel("Version:", Panel1, 96, 24);
    labelVersion = MakeFormLabel("", Panel1, 96 + lblVersionCaption->width() + 6, 24);
    lblCopyright = new QLabel(Panel1);
    lblCopyright->setWordWrap(true);
    lblCopyright->setGeometry(16, 96, 329, 48);

    btnCancel->hide();
    // The default moves from the hidden Cancel to OK, so that Enter goes to a button the user can
    // see.
    btnCancel->setDefault(false);
    btnOK->setDefault(true);
    // A virtual call in a constructor runs this class's version; a derived class's placing takes
    // effect only from a later resize.
    PlaceControls();
}

void TTarnAdvAbout_Base_Dlg::SetCopyRight(const std::string& text)
{
    lblCopyright->setText(ToQString(text.empty() ? text : "Copyright \u00A9 " + text));
}

void TTarnAdvAbout_Base_Dlg::FormShow()
{
    // With no reader the version is empty and the label shows only " (64bit)". The label was made
    // for an empty text, so it is resized below to fit.
    const std::string version =
        VersionReader != nullptr ? VersionReader->ProductVersion(ExeName) : "";
    labelVersion->setText(ToQString(version + " (64bit)"));
    labelVersion->adjustSize();
    TdlgAdvBaseNP::FormShow();
}

void TTarnAdvAbout_Base_Dlg::afsDialogChange(TObject* sender)
{
    TdlgAdvBaseNP::afsDialogChange(sender);
    Panel1->SetBorderColor(StyleBorderColor(ToAdvTarnStyle(Theme())));
}

void TTarnAdvAbout_Base_Dlg::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBaseNP::resizeEvent(event);
    PlaceControls();
}

void TTarnAdvAbout_Base_Dlg::PlaceControls()
{
    // A resize that arrives before the constructor has made Panel1 has nothing to place.
    if (Panel1 == nullptr)
        return;
    const QRect area = pnlDlgMain->contentsRect();
    // Half the spare width goes on the left: an area 379 wide and a box of 361 give (379 - 361) /
    // 2 = 9.
    Panel1->move(area.left() + (area.width() - Panel1->width()) / 2, area.top() + 8);
    // Cancel is hidden but still placed, because OK takes its position from it. QRect::bottom is
    // the last row inside the area, hence the + 1 before the 8 pixel gap.
    btnCancel->move(Panel1->x() + Panel1->width() - btnCancel->width(),
                    area.bottom() + 1 - 8 - btnCancel->height());
    btnOK->move(btnCancel->x() - 8 - btnOK->width(), btnCancel->y());
}

} // namespace tarn
