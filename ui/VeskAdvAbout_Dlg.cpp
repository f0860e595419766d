/*
 * Builds the product's about form on the base form's panel and fills its version lines when it is
 * shown. The constructor makes two hidden pairs of caption and value; FormShow decides from
 * XLAName and ExeName which pairs to use, and ShowLine writes, places and shows a pair.
 * VersionReader supplies the numbers, except for an add-in that is not an EXE, whose text is
 * XLAVersion. The names, the text and the reader must therefore be set before the form is shown.
 */
#include "ui/VeskAdvAbout_Dlg.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "platform/qt/QtConvert.h"
#include "ui/DialogParts.h"
#include "ui/PaintBox.h"
#include "ui/VersionReader.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <QPainter>

namespace tarn {

namespace {

constexpr int kAboutValueLeft = 140;

// ".xlam" -> "XLAM"
std::string AboutExtensionName(const std::string& path)
{
    const std::string ext = ExtractFileExt(path);
    // The extension comes with its dot, which is cut off. An empty one is passed through, because
    // substr(1) on an empty string throws.
    return UpperCase(ext.empty() ? ext : ext.substr(1));
}

} // namespace

TVeskAdvAbout_Dlg::TVeskAdvAbout_Dlg(QWidget* parent) : TTarnAdvAbout_Base_Dlg(parent)
{
    resize(359, 491);
    setMinimumSize(367, 503);
    Panel1->resize(343, 428);

    MakerPicture = new TPaintBox(Panel1);
    MakerPicture->setGeometry(96, 16, 231, 64);
    MakerPicture->OnPaint = [this](QPainter& p) {
        const QRect r = MakerPicture->rect();
        p.fillRect(r, QColor(236, 240, 244));
        p.setPen(QColor(46, 110, 158));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so it is shrunk by one to keep the border inside the box.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QFont font = p.font();
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Sirvella XL"));
    };
    lblVersionCaption->move(16, 100);
    labelVersion->move(kAboutValueLeft, 100);
    lblP1 = MakeFormLabel("", Panel1, 16, 124);
    lblV1 = MakeFormLabel("", Panel1, kAboutValueLeft, 124);
    lblP2 = MakeFormLabel("", Panel1, 16, 148);
    lblV2 = MakeFormLabel("", Panel1, kAboutValueLeft, 148);
    for (QLabel* label : {lblP1, lblV1, lblP2, lblV2})
        label->hide();
    lblCopyright->setGeometry(16, 184, 311, 40);
    lblAddress1 = MakeFormLabel("Quorvan", Panel1, 16, 240);
    lblAddress2 = MakeFormLabel("Sirvella XL", Panel1, 16, 260);
    lblAddress3 = MakeFormLabel("Takeoff for estimators", Panel1, 16, 280);
    // A virtual call made from a base constructor reaches only the base version, so the product's
    // layout is applied here, once Panel1 has its size.
    PlaceControls();
}

void TVeskAdvAbout_Dlg::ShowLine(QLabel* caption, QLabel* value, const std::string& captionText,
                                 const std::string& valueText)
{
    caption->setText(ToQString(captionText));
    caption->adjustSize();
    value->setText(ToQString(valueText));
    value->adjustSize();
    // The widths must be adjusted before this. A caption at 16 that is 150 wide ends at 166, so
    // its value moves from 140 to 172.
    value->move(std::max(kAboutValueLeft, caption->x() + caption->width() + 6), caption->y());
    caption->show();
    value->show();
}

void TVeskAdvAbout_Dlg::FormShow()
{
    TTarnAdvAbout_Base_Dlg::FormShow();
    bool line1FromExe = false;
    if (!XLAName.empty()) {
        const std::string ext = AboutExtensionName(XLAName);
        if (ext != "EXE") {
            ShowLine(lblP1, lblV1, ext + " Version:", XLAVersion);
        } else {
            line1FromExe = true;
            const std::string version =
                VersionReader != nullptr ? VersionReader->FileVersion(XLAName) : "";
            ShowLine(lblP1, lblV1, ExtractFileName(XLAName) + " Ver:", version);
        }
    }
    if (!ExeName.empty()) {
        const std::string version =
            VersionReader != nullptr ? VersionReader->InstanceVersion(ExeName) : "";
        const std::string caption = line1FromExe ? ExtractFileName(ExeName) + " Ver:"
                                                 : AboutExtensionName(ExeName) + " Version:";
        ShowLine(lblP2, lblV2, caption, version);
    }
}

// The box never opens minimised or maximised.
void TVeskAdvAbout_Dlg::FormActivate()
{
    PosSaver->SetWindowState(wsNormal);
    TTarnAdvAbout_Base_Dlg::FormActivate();
}

void TVeskAdvAbout_Dlg::PlaceControls()
{
    TTarnAdvAbout_Base_Dlg::PlaceControls();
    if (Panel1 == nullptr)
        return;
    // With the panel at 8 and 343 wide, and a button 75 wide, the button goes to 8 + 171 - 4 - 75
    // = 100.
    btnOK->move(Panel1->x() + Panel1->width() / 2 - 4 - btnOK->width(), btnOK->y());
}

} // namespace tarn
