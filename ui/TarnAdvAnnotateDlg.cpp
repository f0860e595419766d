/*
 * Keeps a comment as a list of lines with its font and line settings, and runs the form that edits
 * them. InitDialog copies the properties into the form, with the lines joined into one text. The
 * callback given to RunForm copies the edited values back and splits the text into lines again.
 */
#include "ui/TarnAdvAnnotateDlg.h"

#include "ui/DialogParts.h"
#include "ui/SelectColorDlg.h"
#include "ui/dlgAdvAnnotate.h"

namespace tarn {

// InitDialog gives the form the component's caption, so the caption starts as the form's.
TTarnAdvAnnotateDlg::TTarnAdvAnnotateDlg(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner)
{
    Caption = "Comment Properties";
}

TSelectColorDlg* TTarnAdvAnnotateDlg::SelectColorDlg() const
{
    return selectColorDlg_.data();
}

void TTarnAdvAnnotateDlg::SetSelectColorDlg(TSelectColorDlg* dialog)
{
    selectColorDlg_ = dialog;
}

std::string TTarnAdvAnnotateDlg::FontInfo() const
{
    return FontToText(AnnotationFont);
}

void TTarnAdvAnnotateDlg::SetFontInfo(const std::string& text)
{
    if (!text.empty())
        TextToFont(AnnotationFont, text);
}

std::string TTarnAdvAnnotateDlg::Text() const
{
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The break goes between lines only: "a" and "b" give "a\r\nb". No lines and one empty
        // line both give the empty text.
        if (i > 0)
            text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void TTarnAdvAnnotateDlg::SetText(const std::string& text)
{
    lines_ = SplitTextLines(text);
}

int TTarnAdvAnnotateDlg::GetCount() const
{
    return static_cast<int>(lines_.size());
}

std::string TTarnAdvAnnotateDlg::getLine(int LineNo) const
{
    // The range comes from the virtual GetCount but the line from lines_, so an override that
    // reports more lines must override getLine too.
    if (LineNo < 0 || LineNo >= GetCount())
        return {};
    return lines_[static_cast<size_t>(LineNo)];
}

void TTarnAdvAnnotateDlg::Clear()
{
    lines_.clear();
}

void TTarnAdvAnnotateDlg::Append(const std::string& line)
{
    lines_.push_back(line);
}

TdlgAdvAnnotate* TTarnAdvAnnotateDlg::AnnotateForm() const
{
    // The cast is unchecked and relies on Execute having made the form as a TdlgAdvAnnotate.
    return static_cast<TdlgAdvAnnotate*>(Form());
}

void TTarnAdvAnnotateDlg::InitDialog()
{
    TTarnAdvBasePanelDlgNP::InitDialog();
    TdlgAdvAnnotate* form = AnnotateForm();
    if (form == nullptr)
        return;
    form->Zoom = Zoom;
    form->SetText(Text());
    form->SetShowHelpButton(ShowHelpButton);
    form->SetAnnotateFont(AnnotationFont);
    form->SetSelectColorDlg(SelectColorDlg());
    form->SetLineColor(LineColor);
    form->SetTakeoffCell(TakeoffCell);
    form->SetLineStyle(LineStyle);
    form->SetLineWidth(LineWidth);
}

bool TTarnAdvAnnotateDlg::Execute()
{
    // The callback reads the form through AnnotateForm, so it must run while the form still
    // exists. annotateRect_ is written only here and otherwise keeps the box of the last accepted
    // run.
    return RunForm(new TdlgAdvAnnotate(Owner()), [this] {
        TdlgAdvAnnotate* form = AnnotateForm();
        AnnotationFont = form->AnnotateFont();
        LineColor = form->LineColor();
        LineStyle = form->LineStyle();
        LineWidth = form->LineWidth();
        SetText(form->Text());
        annotateRect_ = form->AnnotateRect();
    });
}

} // namespace tarn
