#pragma once
// What the scale and drawing dialog tests share: pinned number format and screen, scripted
// answers, a recording help viewer, a settings file in a fresh folder, and a message box
// that the dialogs' questions reach the way the host's do (so the script answers them).

#include "Components/oem/FormatSettings.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnScaleListBox.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvMessage.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn::testing_support {

class DialogTest : public ::testing::Test {
protected:
    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 768}}};
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TTarnAdvMessageDlg messageBox;

    // The owner's handler: the own message box shows the question.
    TTarnMessageDialogEvent ToMessageBox()
    {
        return [this](const std::string& caption, const std::string& message, TMsgDlgType type,
                      TMsgDlgButtons buttons, int helpContext, TMsgDlgBtn defaultButton,
                      int& result, TObject*) {
            result = messageBox.TarnMessageDlg(caption, message, type, buttons, helpContext,
                                               defaultButton);
        };
    }

    // An answer that first lets the shown form finish its after-show step.
    static TScriptedAnswer WhenShown(std::function<int(QDialog&)> act,
                                     const std::string& caption = {})
    {
        return {caption, [act = std::move(act)](QDialog& d) {
                    ProcessMessages();
                    return act(d);
                }};
    }
};

// A scale dialog of the given kind with a settings file, whose questions reach the message
// box; Load sets its inputs as the host does.
template <class TDialog> class ScaleDialogTest : public DialogTest {
protected:
    TDialog dialog;

    void SetUp() override
    {
        dialog.SetINIFile(ini);
        dialog.OnMessageEvent = ToMessageBox();
    }

    void Load(int units, const std::string& scale, double factor)
    {
        dialog.SetUnits(units);
        dialog.SetScale(scale);
        dialog.SetFactor(factor);
    }
};

// A click of the user on the item with this text.
inline void ClickItem(TTarnScaleListBox& list, const QString& text)
{
    const int index = list.IndexOf(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QListWidgetItem* item = list.item(index);
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    ProcessMessages();
}

inline QString SelectedText(const TTarnScaleListBox& list)
{
    return list.ItemText(list.ItemIndex());
}

} // namespace tarn::testing_support
