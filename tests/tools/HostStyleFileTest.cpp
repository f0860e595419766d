// The shared style file hand-edited into numbers the program cannot read (a width of 2.5, a
// colour "abc", a width "two"): the host still starts, the estimator is told once which file
// and lines, and every cell of a workbook made before keeps its style number, measured again,
// saved and read back by a control started afresh.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/ControlFolders.h"
#include "control/com/ComTypes.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <filesystem>

namespace tarn::testing_support {
namespace {

class HostStyleFileTest : public THostSessionTest {
protected:
    HostStyleFileTest()
    {
        // The control reads the installed style sets as it starts.
        session_.reset();
        const std::filesystem::path file = DefaultStyleFilePath();
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(TARN_HOST_PROGRAM).parent_path() /
                                       "StyleSets.ini",
                                   file, std::filesystem::copy_options::overwrite_existing);
        StartSession();
        WriteHostTestPlan(folder_.File("plan.pdf"));
    }

    void StartSession()
    {
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
    }

    // The takeoff request `member` on the current cell: the style `style` chosen from the
    // window's Style menu (none: the cell's own), the clicks made and the takeoff accepted.
    void Request(const std::string& member, const std::vector<TTarnRealPoint>& points,
                 int style = -1)
    {
        session_->QueueTakeoffStep([this, style] {
            TfrmAdvOSTakeoffMulti& window = session_->Control().TakeoffWindow();
            if (style >= 0) {
                QAction* item = StyleItem(*window.mnuStyle, style);
                ASSERT_NE(nullptr, item) << "style " << style;
                item->trigger();
            }
            test::SaveTestScreenshot(window);
        });
        session_->QueueTakeoff(points, {"Ctrl+F4"});
        const THostCallResult call = session_->Invoke(member, DISPATCH_METHOD, {TVariant::R8(0)});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(1, call.Value.lVal) << member;
    }

    // The Style menu's item of a style, in the menu or one of its sets.
    static QAction* StyleItem(const QMenu& menu, int style)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                if (QAction* inSet = StyleItem(*action->menu(), style))
                    return inSet;
            } else if (action->data().isValid() && action->data().toInt() == style) {
                return action;
            }
        }
        return nullptr;
    }

    int CellStyle() { return session_->Control().Get("CellStyle").lVal; }

    // The style messages shown, answered or not.
    std::vector<std::string> StyleMessages() const
    {
        std::vector<std::string> found;
        for (const auto* list : {&script_->Asked(), &script_->Unanswered()})
            for (const TDialogRequest& request : *list)
                if (request.Caption == "Style Sets")
                    found.push_back(request.Text);
        return found;
    }
};

TEST_F(HostStyleFileTest, UnreadableNumbersInTheStyleFileStopNothingAndEveryCellKeepsItsStyle)
{
    // Three cells measured with the styles chosen in the takeoff window's Style menu as they
    // are measured: Interior (4), Doors (10) and Slab (7).
    const struct {
        const char* Ref;
        const char* Member;
        std::vector<TTarnRealPoint> Points;
        int Style;
    } cells[] = {
        {"Sheet1!$B$2", "digitize_Area", {{864, 864}, {1728, 864}, {1728, 1728}, {864, 1728}}, 4},
        {"Sheet1!$B$3", "digitize_Count", {{1000, 1000}, {1200, 1200}}, 10},
        {"Sheet1!$B$4", "digitize_Count", {{1500, 1500}}, 7},
    };
    session_->SelectCell(cells[0].Ref);
    THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.pdf"));
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    THostSession::QueueAnswer(1, "AutoScale", "");
    THostSession::QueueAnswer(1, "Scale", "96");
    ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
    for (const auto& cell : cells) {
        session_->SelectCell(cell.Ref);
        Request(cell.Member, cell.Points, cell.Style);
    }
    const std::string book = folder_.File("book.json");
    session_->SaveWorkbook(book);
    // The style numbers the cells keep, as the control reads them from their texts.
    const auto stored = [this, &cells] {
        std::vector<int> styles;
        for (const auto& cell : cells) {
            session_->SelectCell(cell.Ref);
            styles.push_back(CellStyle());
        }
        return styles;
    };
    const std::vector<int> made = stored();
    EXPECT_GE(std::count_if(made.begin(), made.end(), [](int style) { return style > 1; }), 2)
        << "styles other than the default";
    EXPECT_TRUE(StyleMessages().empty());
    session_.reset();

    // One hand edit in each of the lines of Interior and Doors.
    const std::string styles = DefaultStyleFilePath();
    std::string text = ReadAll(styles);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"  Interior=16711680,0,0,2,",
                                              "  Interior=16711680,0,0,2.5,"},
          {"  Doors=33023,-1,0,2,", "  Doors=abc,-1,0,two,"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        text.replace(at, from.size(), to);
    }
    WriteAll(styles, text);

    script_->Clear();
    ASSERT_NO_THROW(StartSession()) << "the host starts";
    session_->OpenWorkbook(book);
    EXPECT_EQ(made, stored());
    // Each measured again as it stands, with the takeoff window reading the styles anew.
    for (const auto& cell : cells) {
        session_->SelectCell(cell.Ref);
        Request(cell.Member, {});
    }
    EXPECT_EQ(made, stored());
    session_->SaveWorkbook(book);
    const std::vector<std::string> told = StyleMessages();
    ASSERT_EQ(1u, told.size()) << "told once";
    EXPECT_EQ("The style file " + styles +
                  " holds values that are not whole numbers; their defaults are used:\n"
                  "line 5: '2.5'\nline 11: 'abc'\nline 11: 'two'",
              told[0]);

    // The workbook read back by a control started afresh: every cell keeps its style number.
    session_.reset();
    StartSession();
    session_->OpenWorkbook(book);
    EXPECT_EQ(made, stored());
}

} // namespace
} // namespace tarn::testing_support
