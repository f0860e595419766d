// The print preview's errors stay inside the preview: settings it cannot write are reported and
// the preview closes all the same, and a takeoff that cannot be measured while the page is
// painted is reported once, after the paint.

#include "tests/ui/PrintPreviewTest.h"

#include <QtGlobal>

namespace tarn::preview_test {
namespace {

// Qt's own warnings while the test runs (an exception that left an event handler says so).
class ScopedQtMessages {
public:
    ScopedQtMessages() : previous_(qInstallMessageHandler(Record)) { current_ = this; }
    ~ScopedQtMessages()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    ScopedQtMessages(const ScopedQtMessages&) = delete;
    ScopedQtMessages& operator=(const ScopedQtMessages&) = delete;

    bool Contains(const std::string& text) const
    {
        for (const std::string& m : messages_)
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (current_ != nullptr)
            current_->messages_.push_back(text.toStdString());
    }

    static inline ScopedQtMessages* current_ = nullptr;
    QtMessageHandler previous_;
    std::vector<std::string> messages_;
};

// The texts of every dialog shown (answered or not) that contain `part`.
std::vector<std::string> Shown(const TScriptedAnswers& script, const std::string& part)
{
    std::vector<std::string> found;
    for (const auto* list : {&script.Asked(), &script.Unanswered()})
        for (const TDialogRequest& request : *list)
            if (request.Text.find(part) != std::string::npos)
                found.push_back(request.Text);
    return found;
}

TEST_F(PrintPreviewTest, UnwritableSettingsAreReportedAndThePreviewClosesAllTheSame)
{
    // The settings file's folder is a regular file: no one, root included, can write it.
    std::ofstream(dir.File("blocker")) << "a file, not a folder\n";
    ini = dir.File("blocker") + "/SirvellaXL.ini";
    const ScopedQtMessages qt;
    Prepare({Line()});
    int result = 0;
    EXPECT_NO_THROW(result = Show([&](TfrmAdvPrintPrvwOSM& p) {
                        // New margins accepted in the margins dialog; every message answered with
                        // OK.
                        script->Push({"Page Margins", [](QDialog& dialog) {
                                          static_cast<TdlgAdvMargins&>(dialog).SetMargin_L(1.0);
                                          return mrOk;
                                      }});
                        for (int i = 0; i < 5; ++i)
                            script->Push(mrOk);
                        p.btnMargins->click();
                        EXPECT_DOUBLE_EQ(1.0, p.Margins().Left)
                            << "the margins apply although not stored";
                        tarn::test::SaveScreenshot(p, "PreviewUnwritableSettings");
                    }));
    EXPECT_EQ(1, result);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(qt.Contains("Qt has caught an exception"));
    // The margins dialog's own settings, the preview's margins and the preview's settings on
    // closing: each failure once, each naming the file.
    const std::vector<std::string> failures = Shown(*script, "Unable to write to " + ini);
    EXPECT_EQ(3u, failures.size());
    preview.reset();
}

TEST_F(PrintPreviewTest, AnAreaThatCannotBeMeasuredIsReportedOnceAfterThePaint)
{
    // An area whose circle has one point before it, instead of two.
    const ScopedQtMessages qt;
    Prepare({{"B2",
              taArea,
              clRed,
              {{daMove, {100, 100}}, {daLine, {300, 100}}, {daCircle3, {300, 300}}}}});
    EXPECT_FALSE(AskedWhilePaintingMeasured("PreviewAreaNotMeasured"));
    EXPECT_EQ(1u, Shown(*script, "Trying to calculate circle area").size());
    EXPECT_FALSE(qt.Contains("Qt has caught an exception"));
}

// A page whose drawing has no resolution cannot be measured: that is reported once, after the
// paint, however often the page paints again.
TEST_F(PrintPreviewTest, APageWithoutResolutionIsReportedOnceAfterThePaint)
{
    const ScopedQtMessages qt;
    Prepare({Line()});
    preview->Engine().setDrawingFileInfo(kFile, 1, 0, 0, 850, 1100);
    EXPECT_FALSE(AskedWhilePaintingMeasured("PreviewPageWithoutResolution"));
    EXPECT_EQ(1u, Shown(*script, "XRes and/or YRes is 0.").size());
    EXPECT_FALSE(qt.Contains("Qt has caught an exception"));
}

} // namespace
} // namespace tarn::preview_test
