// The takeoff window's actions by level: every action member is set when the window is built
// and carries its member's name, the names the shortcut settings and the host use; a lookup of
// a name no action carries throws naming it instead of answering null.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QAction>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {
namespace {

// Pairs a pointer to member with the text expected as the action's name. A pointer to member needs
// no window, so the tables can be built once at namespace scope and applied to whichever window a
// test creates.
template <class Window> struct TNamedAction {
    QAction* Window::*Member;
    const char* Name;
};

// Deduces Window from the member pointer. For an inherited member that is the base class declaring
// it, and the entry would then not convert to the derived level's table type, so a row placed in a
// higher level's table does not compile.
template <class Window> TNamedAction<Window> Named(QAction* Window::*member, const char* name)
{
    return {member, name};
}

// The member and the name it must carry are written once, so a level that names an action
// differently from its member fails here.
#define TARN_ACTION(level, member) Named(&level::member, #member)

// These rows are checked again by the tests of the higher levels, whose windows inherit the
// members. An action that joins the window's list without getting a row fails the comparison in
// ExpectNoOtherActions.
const std::vector<TNamedAction<TfrmAdvDigCtrl_VB>> kDigCtrlActions = {
    TARN_ACTION(TfrmAdvDigCtrl_VB, actCloseArea_EndLine),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actDeleteLast),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actDeleteAll),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actResumeDrawing),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actArc),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actNegative),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actCircle),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actRectangle),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actClose),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actCancel),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actAnnotate),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actHighlight),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actPositive),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actChangeStyles),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actStyleShowPalette),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actStyleAutohidePalette),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actStopTakeoff),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actSelectObject),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actStyleHidePalette),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actTOHelp),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actViewTakeoffAll),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actViewTakeoffCurrent),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actTOEdit),
    TARN_ACTION(TfrmAdvDigCtrl_VB, actToDelSelObj),
};

// ACTCADThickLines is spelled in capitals, unlike its neighbours, and the lookup distinguishes
// case, so the OnScreenLevel test can use actCADThickLines as an unknown name.
const std::vector<TNamedAction<TfrmAdvOSTakeoff_Base>> kOnScreenActions = {
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCursorShadowCross),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCursorThinCross),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCursorCrossBox),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actScrollBars),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actZoomPanOff),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actZoom),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actZoomSelection),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actZoomMax),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actPan),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actSnapEntityPoint),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCADColor),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCADMono),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, ACTCADThickLines),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCADThinLines),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actLayers),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCADBonW),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actCADWonB),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actFileSave),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actFileSaveAs),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actSelectEntity),
    TARN_ACTION(TfrmAdvOSTakeoff_Base, actViewTakeoffSelection),
};

// actRotCW90 and actTORotateCW90 are two different actions, so neither name may stand in for the
// other.
const std::vector<TNamedAction<TfrmAdvOSTakeoffMulti>> kMultiActions = {
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actViewLayerList),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actSelectLayers),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actHideEmpty),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actPanWindow),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actMagWindow),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actDrawingComments),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actShowTakeoff),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actAntiAliasing),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actCADShowHatches),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actXRefs),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actSnap90),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOCopy),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOMove),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOCancelMove),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOStopCopy),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTORotateCCW90),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTORotateCW90),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTORotateCW180),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOMirrorHoriz),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOMirrorVert),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOChangeSign),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOCancelSelect),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOEditDeletePoint),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOEditArc),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOEditUndo),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOEditFinish),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actTOEditCancel),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actFilePrint),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actFilePrintSetup),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actRotCCW90),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actRotCW90),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actRotCW180),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actRotOther),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actDeskew),
    TARN_ACTION(TfrmAdvOSTakeoffMulti, actRotReset),
};

#undef TARN_ACTION

// Each member of the table is set, carries its name and is what a lookup of the name finds;
// collects the names checked.
template <class Window, class Level>
void ExpectNamedActions(Window& window, const std::vector<TNamedAction<Level>>& table,
                        std::set<std::string>& names)
{
    for (const TNamedAction<Level>& entry : table) {
        // Level may be a base of Window: a pointer to a base member applies to a derived object,
        // which lets one window be checked against the tables of all its levels.
        QAction* action = window.*entry.Member;
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the next line
        // from dereferencing null, and the rows after it go unchecked.
        ASSERT_NE(nullptr, action) << entry.Name << " is not set";
        EXPECT_EQ(entry.Name, action->objectName().toStdString());
        // Compares addresses rather than names, so the lookup finding a second action of the same
        // name is caught.
        EXPECT_EQ(action, window.Action(entry.Name)) << entry.Name;
        // The set is shared by the calls for successive levels, so the insertion also fails when a
        // higher level repeats a name from a lower one.
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name << " twice";
    }
}

// The window's action list holds exactly the actions its levels name.
void ExpectNoOtherActions(const TfrmAdvDigCtrl_VB& window, const std::set<std::string>& names)
{
    std::set<std::string> listed;
    for (const QAction* action : window.Actions())
        listed.insert(action->objectName().toStdString());
    EXPECT_EQ(names, listed);
    // The sets fold equal names together and cannot show a repeat. If one of 24 actions were
    // listed twice, both sets would still hold 24 names, but Actions() would have 25 entries.
    EXPECT_EQ(names.size(), window.Actions().size());
}

// A name no action carries: a misspelling, another case, an action of a higher level.
void ExpectUnknownNamesThrow(const TfrmAdvDigCtrl_VB& window,
                             const std::vector<std::string>& unknown)
{
    for (const std::string& name : unknown) {
        try {
            window.Action(name);
            // Reached whenever the call returns, even with null. An exception of another type is
            // not caught below and escapes this helper.
            ADD_FAILURE() << name << " was found";
        } catch (const std::out_of_range& e) {
            // The quotes are part of the search: without them the empty name would be found in any
            // message.
            EXPECT_NE(std::string(e.what()).find('"' + name + '"'), std::string::npos) << e.what();
        }
    }
}

// Adds only a suite name to the base fixture. The fixture is set up before the test body runs, so
// the windows these tests declare are built after it and, as locals, destroyed before it is torn
// down.
class TakeoffActionNamesTest : public testing_support::TakeoffEngineTest {};

TEST_F(TakeoffActionNamesTest, DigCtrlLevel)
{
    TfrmAdvDigCtrl_VB window;
    std::set<std::string> names;
    ExpectNamedActions(window, kDigCtrlActions, names);
    ExpectNoOtherActions(window, names);
    // The first name and actclose differ from real ones only in the case of a letter. actZoom and
    // actTOCopy exist, but only in windows of higher levels. The empty string must throw like the
    // rest.
    ExpectUnknownNamesThrow(window,
                            {"actCloseArea_Endline", "actclose", "actZoom", "", "actTOCopy"});
}

TEST_F(TakeoffActionNamesTest, OnScreenLevel)
{
    TfrmAdvOSTakeoff_Base window;
    std::set<std::string> names;
    ExpectNamedActions(window, kDigCtrlActions, names);
    ExpectNamedActions(window, kOnScreenActions, names);
    ExpectNoOtherActions(window, names);
    // actZoomSel is the beginning of actZoomSelection, so this also rules out a lookup by prefix.
    ExpectUnknownNamesThrow(window, {"actCADThickLines", "actZoomSel", "actViewLayerList"});
}

class TakeoffActionNamesMultiTest : public testing_support::OSTakeoffMultiTest {};

TEST_F(TakeoffActionNamesMultiTest, MultiDrawingLevel)
{
    std::set<std::string> names;
    ExpectNamedActions(window, kDigCtrlActions, names);
    ExpectNamedActions(window, kOnScreenActions, names);
    ExpectNamedActions(window, kMultiActions, names);
    ExpectNoOtherActions(window, names);
    // A doubled letter, a blend of actRotCW90 and actTORotateCW90, and a trailing space: the
    // lookup may neither trim nor approximate.
    ExpectUnknownNamesThrow(window, {"actTOCopyy", "actRotateCW90", "actFilePrint "});
    test::SaveTestScreenshot(window);
}

} // namespace
} // namespace tarn
