// What the drawing-request and manager-exchange tests share: the request tests' started form,
// project entries for files of the test's folder, and the open dialog answered by choosing a
// file the way the user does (its folder shown, the file clicked and previewed, OK).
#pragma once

#include "RequestsTestSupport.h"

#include "Components/oem/TarnPaths.h"
#include "files/JamShellList.h"
#include "files/dlgShellOpenAdv.h"

#include "tests/support/Screenshot.h"

#include <QTest>
#include <functional>
#include <string>
#include <vector>

namespace tarn::test {

class DrawingRequestsTest : public RequestsTest {
protected:
    // An entry of the project for `file` (which need not exist); answers its index.
    int AddEntry(const std::string& file, int page = 1, bool hidden = false)
    {
        list().AddDrawing(file, page, 4, 4);
        const int index = list().Count() - 1;
        list().SetDrawingIndex(index);
        list().SetHide(hidden);
        return index;
    }

    // A 200 dpi bilevel TIFF of the test's folder; answers its path.
    std::string WriteTiff(const std::string& name, int width = 170, int height = 140)
    {
        const std::string file = Path(name);
        testing_support::WriteTestTiff(file, width, height, 1);
        return file;
    }

    // Answers the next open dialog with `file` and `page` chosen; `beforeOk` runs with the
    // dialog still shown, `screenshot` names its picture when not empty.
    void ChooseFile(const std::string& file, int page = 1,
                    std::function<void(TdlgShellOpenAdv&)> beforeOk = {},
                    const std::string& screenshot = {})
    {
        answers_->Push({"", [=, this](QDialog& d) {
                            TdlgShellOpenAdv& dialog = *form->OpenDialog();
                            EXPECT_EQ(&d, static_cast<QDialog*>(&dialog));
                            dialog.GoToFolder(ExtractFilePath(file));
                            const bool selected = QTest::qWaitFor(
                                [&] {
                                    return dialog.JamShellList1->Loaded() &&
                                           dialog.JamShellList1->SelectPath(
                                               QString::fromStdString(file));
                                },
                                5000);
                            EXPECT_TRUE(selected) << file;
                            dialog.UpdatePreview();
                            dialog.SetPage(page);
                            if (beforeOk)
                                beforeOk(dialog);
                            if (!screenshot.empty())
                                SaveScreenshot(dialog, QString::fromStdString(screenshot));
                            return static_cast<int>(mrOk);
                        }});
    }

    // The dialogs that took an answer, and those shown with none left, as "caption: text".
    std::vector<std::string> AskedTexts() const { return Texts(answers_->Asked()); }
    std::vector<std::string> UnansweredTexts() const { return Texts(answers_->Unanswered()); }
    static std::vector<std::string> Texts(const std::vector<TDialogRequest>& requests)
    {
        std::vector<std::string> texts;
        for (const TDialogRequest& request : requests)
            texts.push_back(request.Caption + ": " + request.Text);
        return texts;
    }
};

} // namespace tarn::test
