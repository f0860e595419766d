#pragma once
// TdlgAdvLineStyle: the properties of an arrow or an annotation line (colour, line style,
// width). An arrow can be attached to one of the drawing's comments at one of eight points of
// the comment's frame, numbered counter-clockwise from the top left: 0 top left, 1 middle of
// the left side, 2 bottom left, 3 middle of the bottom, 4 bottom right, 5 middle of the right
// side, 6 top right, 7 middle of the top. Its owner creates it, sets the properties, runs it
// modally and reads them back after OK.

#include "platform/core/Color.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QPoint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace tarn {

class TPaintBox;
class TSelectColorDlg;
class TTarnAdvColorLookup;
class TTarnAdvComboBox;
class TTarnAdvOfficeCheckBox;
class TTarnAdvSpinEdit;
class TTarnAdvUpDown;

class TdlgAdvLineStyle : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvLineStyle(QWidget* parent = nullptr);
    ~TdlgAdvLineStyle() override;

    // Posted by the up-down to wrap the attachment point (WM_USER + 10).
    static constexpr int WrapMessage = 0x400 + 10;
    static constexpr int PointCount = 8;

    TTarnAdvGroupBox* pnlMain = nullptr;
    QLabel* lblStyle = nullptr;
    TTarnAdvComboBox* cmbLineStyle = nullptr;
    QLabel* lblWidth = nullptr;
    TTarnAdvSpinEdit* seLineWidth = nullptr;
    QLabel* lblColor = nullptr;
    TTarnAdvColorLookup* cmbLineColor = nullptr;
    TTarnAdvGroupBox* pnlArrow = nullptr;
    TTarnAdvOfficeCheckBox* cbAttach = nullptr;
    QLabel* lblSelectComment = nullptr;
    QComboBox* cmbComment = nullptr;
    QLabel* lblStartPosition = nullptr;
    TPaintBox* pbComment = nullptr;
    TTarnAdvUpDown* udComment = nullptr;

    // Arrow mode ("Arrow Properties", attachment shown) or annotation-line mode ("Annotation
    // Line Properties", attachment hidden and the form shorter by it).
    bool ShowArrow() const { return showArrow_; }
    void SetShowArrow(bool value);
    TColor LineColor() const;
    void SetLineColor(TColor color);
    // Pen style 0 to 4; a stored value outside them selects "Solid".
    int LineStyle() const;
    void SetLineStyle(int style);
    // 1 to 8; other values leave the width as it is.
    int LineWidth() const;
    void SetLineWidth(int width);
    TSelectColorDlg* SelectColorDlg() const;
    void SetSelectColorDlg(TSelectColorDlg* dialog);
    // One line per comment: its colour as a decimal TColor, a comma, its text
    // ("255,First floor"); a colour that is not a number reads as 0.
    std::string CommentLines() const;
    void SetCommentLines(const std::string& lines);
    TColor CommentColor(int index) const;
    bool AssociatedArrow() const;
    void SetAssociatedArrow(bool value);
    // The attached comment's line number; -1 when not attached or none is selected.
    int AssociatedComment() const;
    void SetAssociatedComment(int index);
    int AssociatedLocation() const;
    void SetAssociatedLocation(int location);
    int HelpCtx() const { return HelpContext; }
    void SetHelpCtx(int context) { HelpContext = context; }

    // pbComment pixels of an attachment point.
    QPoint AttachmentPoint(int n) const;
    // The attachment point nearest to a pbComment pixel; the lower number on a tie.
    int NearestAttachmentPoint(QPoint pos) const;

    // Handlers.
    void cbAttachClick();
    void cmbCommentCloseUp();
    void udCommentClick();
    void pbCommentClick();

protected:
    bool event(QEvent* event) override;
    void afsDialogChange(TObject* sender) override;

private:
    void UpdatePickerVisibility();
    void PaintPicture(QPainter& painter);
    void pnlMainResize();
    void pnlArrowResize();

    bool showArrow_ = true;
    std::vector<std::string> commentLines_;
    std::vector<TColor> commentColors_;
    QPoint lastMouseDown_;
};

} // namespace tarn
