#pragma once
// TTarnAdvAnnotateDlg: the comment dialog. The caller sets the comment's lines, font, line
// settings, zoom and whether it belongs to a takeoff cell (and the section, its owner's
// followed by " Annotation Dialog"); after OK the properties hold the user's comment and
// AnnotateRect the box its text takes at the zoom (the placing cursor). Cancel, and OK on an
// empty text, leave every property as it was.

#include "model/TarnFont.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/PenStyle.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"

#include <QPointer>
#include <string>
#include <vector>

namespace tarn {

class TSelectColorDlg;
class TdlgAdvAnnotate;

class TTarnAdvAnnotateDlg : public TTarnAdvBasePanelDlgNP {
public:
    explicit TTarnAdvAnnotateDlg(QWidget* owner = nullptr);

    // Not owned; forgotten when it is destroyed.
    TSelectColorDlg* SelectColorDlg() const;
    void SetSelectColorDlg(TSelectColorDlg* dialog);
    bool ShowHelpButton = true;

    TarnFont AnnotationFont;
    // AnnotationFont as text (FontToText); an empty text leaves the font as it is.
    std::string FontInfo() const;
    void SetFontInfo(const std::string& text);
    TColor LineColor = clBlack;
    TPenStyle LineStyle = psSolid;
    int LineWidth = 2;
    bool TakeoffCell = false;
    double Zoom = 1;
    // The lines joined with CR LF; the setter splits at line breaks.
    std::string Text() const;
    void SetText(const std::string& text);
    // The measured box after OK (control pixels at Zoom).
    TRect AnnotateRect() const { return annotateRect_; }
    int Count() const { return GetCount(); }

    virtual int GetCount() const;
    // The empty text for a number outside the lines.
    virtual std::string getLine(int LineNo) const;
    void Clear();
    void Append(const std::string& line);

    bool Execute() override;
    TdlgAdvAnnotate* AnnotateForm() const;

protected:
    void InitDialog() override;

private:
    QPointer<TSelectColorDlg> selectColorDlg_;
    std::vector<std::string> lines_;
    TRect annotateRect_;
};

} // namespace tarn
