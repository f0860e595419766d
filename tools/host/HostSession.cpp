#include "tools/host/HostSession.h"

#include "Components/oem/TarnStrings.h"
#include "files/JamShellList.h"
#include "files/dlgShellOpenAdv.h"
#include "model/CustomDrawList.h"
#include "model/DrawingEntry.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffRunRules.h"
#include "takeoff/TarnScaleListBox.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/dlgAdvScale_base.h"
#include "takeoff/dlgAdvScale_cad.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostValues.h"
#include "ui/ShortCutKeys.h"
#include "ui/TarnAdvFloatEdit.h"
#include "ui/fAdvPrintPrvw.h"
#include "widgets/BusyWork.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarn {

namespace {

constexpr const char* kTakeoffMembers[] = {"digitize_Count", "digitize_ContLen", "digitize_SecLen",
                                           "digitize_Area"};

// The requests besides the takeoffs that change the current cell's takeoff in the control: its
// scale (and with it the quantity) or its style. What the control then holds for the cell is
// stored again, as the add-in writes a changed cell.
constexpr const char* kCellChangingMembers[] = {"digitize_ChangeScale", "digitize_Scale",
                                                "digitize_ChangeStyle"};

// The calls that replace the control's project, drawings included: the takeoff cells of the
// workbook would lie on the new project's drawings.
constexpr std::pair<const char*, uint16_t> kProjectReplacingCalls[] = {
    {"DefaultHeader", DISPATCH_PROPERTYPUT}, {"DefaultData", DISPATCH_PROPERTYPUT},
    {"DrawingData", DISPATCH_PROPERTYPUT},   {"Load", DISPATCH_METHOD},
    {"NewProject", DISPATCH_METHOD},         {"Clear", DISPATCH_METHOD}};

bool SessionReplacesProject(const std::string& member, uint16_t flags)
{
    for (const auto& [name, kind] : kProjectReplacingCalls)
        if ((flags & kind) != 0 && SameText(member, name))
            return true;
    return false;
}

// What the host could not do as the script asked, on the standard error: why an answer could
// not be given (the dialog then ends with Cancel, as a dialog without an answer does), where
// takeoff steps went.
void SessionFault(const std::string& text)
{
    std::cerr << "takeoff-host: " << text << std::endl;
}

// A bound for what a wait expects and is never told; a folder is read, and a busy window's work
// starts, in far less.
constexpr int kWaitBoundSeconds = 120;
// How often a wait asks again besides the signals it listens to, which may have fired before
// it started or may never fire.
constexpr int kWaitPollMilliseconds = 100;

// Runs the event loop until `done` answers true, asking it again whenever a signal that
// `connect` hooks up fires and every poll interval; false when the bound passed first. A
// scripted answer runs while the event loop hands out a posted event, and a loop nested there
// hands out the events posted before it only once something new is posted, so the wait hands
// them out itself.
template <typename Connect>
bool SessionWaitUntil(const std::function<bool()>& done, Connect connect)
{
    QCoreApplication::sendPostedEvents();
    if (done())
        return true;
    QEventLoop loop;
    const auto check = [&done, &loop] {
        if (done())
            loop.quit();
    };
    connect(loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&check] {
        QCoreApplication::sendPostedEvents();
        check();
    });
    poll.start(kWaitPollMilliseconds);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(kWaitBoundSeconds * 1000);
    loop.exec();
    return done();
}

// The list's type filter over its file model, when it shows a folder.
const QSortFilterProxyModel* SessionListFilter(const TJamShellList& list)
{
    return qobject_cast<const QSortFilterProxyModel*>(list.CurrentView()->model());
}

QFileSystemModel* SessionFileModel(const TJamShellList& list)
{
    const QSortFilterProxyModel* filter = SessionListFilter(list);
    return filter != nullptr ? qobject_cast<QFileSystemModel*>(filter->sourceModel()) : nullptr;
}

// Selects the file from the model's current state: the model gives the row of an existing path
// at once, whether or not it has read the folder, so nothing waits for the folder to be read or
// for the model to say so.
bool SessionSelectListed(TJamShellList& list, const QString& path)
{
    if (QFileSystemModel* files = SessionFileModel(list))
        files->index(path);
    return list.SelectPath(path);
}

// The model holds the file's row but the list's type filter leaves it out.
bool SessionFilteredOut(const TJamShellList& list, const QString& path)
{
    const QSortFilterProxyModel* filter = SessionListFilter(list);
    QFileSystemModel* files = SessionFileModel(list);
    if (files == nullptr)
        return false;
    const QModelIndex index = files->index(path);
    return index.isValid() && !filter->mapFromSource(index).isValid();
}

// Selects the file in the folder the dialog shows. The file model can keep rows it was given
// while it sorted hidden until it sorts again, and then gives no row for the path; entering the
// folder again, as a person would by going up and back, sorts it again.
bool SessionSelectFile(TdlgShellOpenAdv& dialog, const QString& path)
{
    TJamShellList& list = *dialog.JamShellList1;
    if (SessionSelectListed(list, path))
        return true;
    if (!QFileInfo(path).isFile() || SessionFilteredOut(list, path))
        return false;
    const QString folder = list.Folder();
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder || !dialog.GoToFolder(FromQString(parent)) ||
        !dialog.GoToFolder(FromQString(folder)))
        return false;
    QFileSystemModel* files = SessionFileModel(list);
    return SessionWaitUntil(
        [&list, &path] { return SessionSelectListed(list, path); },
        [files](QEventLoop& loop, auto check) {
            if (files == nullptr)
                return;
            QObject::connect(files, &QAbstractItemModel::rowsInserted, &loop, check);
            QObject::connect(files, &QAbstractItemModel::layoutChanged, &loop, check);
            QObject::connect(files, &QAbstractItemModel::modelReset, &loop, check);
        });
}

// The choice a person makes in the open dialog: the folder, the file in its list, whose
// click previews it, then the page in the page box (or the layout list) when `page` is given.
bool SessionChooseFile(TdlgShellOpenAdv& dialog, const std::string& file,
                       std::optional<int> page)
{
    const QString path = QFileInfo(ToQString(file)).absoluteFilePath();
    const std::string folder = FromQString(QFileInfo(path).absolutePath());
    if (!dialog.GoToFolder(folder)) {
        SessionFault("Open Drawing File: no folder " + folder);
        return false;
    }
    if (!SessionSelectFile(dialog, path)) {
        SessionFault("Open Drawing File: " + folder + " lists no file " +
                           FromQString(QFileInfo(path).fileName()));
        return false;
    }
    // The request the click posts, handled now: the preview has loaded when it returns.
    dialog.PostPreviewRequest();
    QCoreApplication::sendPostedEvents(&dialog, 0);
    if (!page || *page == dialog.Page())
        return true;
    if (*page < 1 || *page > dialog.PageCount()) {
        SessionFault("Open Drawing File: " + file + " has no page " + std::to_string(*page) +
                           " (pages 1 to " + std::to_string(dialog.PageCount()) + ")");
        return false;
    }
    dialog.SetPage(*page);
    // The page box loads its page when its timer fires and the layout list when a layout is
    // picked; both handlers run now instead.
    if (!dialog.cmbLayouts->isHidden())
        dialog.cmbLayoutsClick();
    else
        dialog.timPageChangeTimer();
    return true;
}

// ApplyFactor of the CAD unit dialog takes the factor it shows times this.
constexpr double kCadTakeoffPerFoot = 1200;

// The CAD unit dialog takes what it shows: a unit by its name in the list (clicked, as a person
// picks it), or a factor in the unit it shows one in: feet per drawing unit (metres in metric
// units).
bool SessionEnterCadUnit(TdlgAdvScale_cad& dialog, const std::string& value)
{
    TTarnScaleListBox& list = *dialog.lbScale;
    const QString name = ToQString(value).trimmed();
    QStringList names;
    for (int i = 0; i < list.count(); ++i) {
        names << list.ItemText(i);
        if (list.ItemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            list.SetItemIndex(i);
            if (list.OnClick)
                list.OnClick(&list);
            return true;
        }
    }
    double factor = 0;
    if (!ParseScriptNumber(value, factor) || factor <= 0) {
        SessionFault(FromQString(dialog.windowTitle()) + ": " + value +
                           " is neither a unit the dialog lists (" +
                           FromQString(names.join(QStringLiteral(", "))) +
                           ") nor a factor above 0");
        return false;
    }
    dialog.ApplyFactor(factor * kCadTakeoffPerFoot, false);
    return true;
}

// A busy window runs its work and closes itself when the work is done: the answer waits for the
// work and applies only when the work left the window open. The wait ends once the work has
// started: the work, started by the window's posted start message, runs inside this wait and
// returns before it.
void SessionLetWorkRun(QDialog& dialog)
{
    const auto* work = dynamic_cast<const TBusyWork*>(&dialog);
    if (work == nullptr)
        return;
    QPointer<QDialog> window(&dialog);
    if (!SessionWaitUntil(
            [&window, work] {
                return window.isNull() || !window->isVisible() || work->Executing();
            },
            [&dialog](QEventLoop& loop, auto check) {
                QObject::connect(&dialog, &QDialog::finished, &loop, check);
            }))
        SessionFault(FromQString(dialog.windowTitle()) + ": the work did not start within " +
                           std::to_string(kWaitBoundSeconds) + " seconds");
}

// The scale distance dialog's value, typed as a person types it: the distance ("37"; its whole
// part when a fraction follows), a fraction ("13/16") into the fraction calculator, and
// "meters" or "millimeters" as its unit choice lists them. What the fields then hold is the
// dialog's to judge, as when a person typed it.
bool SessionEnterDistance(TdlgAdvScaleDist& dialog, const std::string& value)
{
    const auto refuse = [&](const std::string& why) {
        SessionFault(FromQString(dialog.windowTitle()) + ": " + value + ": " + why);
        return false;
    };
    std::optional<QString> distance;
    std::optional<std::pair<QString, QString>> fraction;
    for (const QString& word : ToQString(value).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList& units = dialog.rgUnits->Items();
        const auto unit = std::find_if(units.begin(), units.end(), [&word](const QString& item) {
            return item.compare(word, Qt::CaseInsensitive) == 0;
        });
        if (unit != units.end()) {
            if (!dialog.rgUnits->isVisible())
                return refuse("the dialog offers no choice of " + FromQString(word));
            dialog.rgUnits->SetItemIndex(static_cast<int>(unit - units.begin()));
        } else if (const qsizetype slash = word.indexOf(QLatin1Char('/')); slash >= 0) {
            if (!dialog.gbFraction->isVisible())
                return refuse("the dialog shows no fraction calculator");
            if (fraction)
                return refuse("one fraction at most");
            fraction.emplace(word.left(slash), word.mid(slash + 1));
        } else if (!distance)
            distance = word;
        else
            return refuse("one distance at most");
    }
    if (distance)
        dialog.edDistance->setText(*distance);
    if (fraction) {
        dialog.edNumerator->setText(fraction->first);
        dialog.edDenominator->setText(fraction->second);
    }
    return true;
}

// The answer "AutoScale" to a scale dialog presses its measure button, as a person does: the
// takeoff window's two-point run (its question, the points, the scale distance) takes the
// script's next answers and steps. Gives the result the run closed the dialog with (0 when it
// left it open), or nothing for another answer.
std::optional<int> SessionAutoScale(QDialog& dialog, const std::string& value,
                                    std::optional<int> page)
{
    auto* scale = dynamic_cast<TdlgAdvScale_base*>(&dialog);
    if (scale == nullptr || page ||
        ToQString(value).trimmed().compare(QLatin1String("AutoScale"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    scale->btnDigitize->click();
    return scale->ModalResult();
}

// Enters `value` (and `page`) into the dialog the way a person would; false when the dialog
// takes neither.
bool SessionEnterValue(QDialog& dialog, const std::string& value, std::optional<int> page)
{
    if (auto* open = dynamic_cast<TdlgShellOpenAdv*>(&dialog))
        return SessionChooseFile(*open, value, page);
    if (page) {
        SessionFault(FromQString(dialog.windowTitle()) +
                           ": the dialog has no page to choose");
        return false;
    }
    if (auto* preview = dynamic_cast<TfrmAdvPrintPrvw*>(&dialog)) {
        preview->PrintPage(true, value);
        return true;
    }
    if (auto* cad = dynamic_cast<TdlgAdvScale_cad*>(&dialog))
        return SessionEnterCadUnit(*cad, value);
    double number = 0;
    if (auto* scale = dynamic_cast<TdlgAdvScale_base*>(&dialog);
        scale != nullptr && ParseScriptNumber(value, number)) {
        scale->ApplyFactor(number, false);
        return true;
    }
    if (auto* distance = dynamic_cast<TdlgAdvScaleDist*>(&dialog))
        return SessionEnterDistance(*distance, value);
    SessionFault(FromQString(dialog.windowTitle()) + ": the dialog takes no value " + value);
    return false;
}

// A key as it reaches the window: the window's action of that shortcut, else the window
// itself.
void SessionPressKey(TfrmAdvOSTakeoffMulti& window, TShortCut shortCut)
{
    for (QAction* action : window.Actions())
        if (ActionShortCut(*action) == shortCut && action->isEnabled()) {
            action->trigger();
            return;
        }
    const QKeySequence sequence = ShortCutToKeySequence(shortCut);
    const QKeyCombination combination = sequence[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(&window, &press);
}

// The window's action of that name ("actRotCW90") or menu text ("Clockwise 90", "Deskew"; the
// accelerator's "&" and a trailing "..." left out, any case); null when it has none.
QAction* SessionWindowAction(TfrmAdvOSTakeoffMulti& window, const std::string& name)
{
    const QString wanted = ToQString(name).trimmed();
    for (QAction* action : window.Actions()) {
        QString text = action->text().remove(QLatin1Char('&')).trimmed();
        if (text.endsWith(QLatin1String("...")))
            text.chop(3);
        if (action->objectName() == wanted || text.compare(wanted, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

// The window takes what a person does: it runs and shows, and no dialog it opened (the scale
// distance, a question, a busy window) is above it, waiting for its own answer. Until then
// neither a step nor the Cancel of a window nobody can work in reaches it.
bool SessionWindowTakesInput(TfrmAdvOSTakeoffMulti& window)
{
    // What the window posted to itself as it showed (the scale run's question) comes before
    // anything a person does in it.
    if (window.AwaitsInput())
        QCoreApplication::sendPostedEvents(&window, 0);
    return window.AwaitsInput();
}

// Step labels as one line: "864,864 3024,864 Enter".
std::string SessionStepList(const std::vector<std::string>& labels)
{
    std::string list;
    for (const std::string& label : labels)
        list += (list.empty() ? "" : " ") + label;
    return list;
}

// Without a screen nobody can click in a takeoff window.
bool SessionHasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool IsTakeoffMember(const std::string& member)
{
    for (const char* name : kTakeoffMembers)
        if (SameText(member, name))
            return true;
    return false;
}

bool IsCellChangingMember(const std::string& member)
{
    for (const char* name : kCellChangingMembers)
        if (SameText(member, name))
            return true;
    return false;
}

THostSession::THostSession(const std::string& installFolder, const std::string& hostVersion)
    : control_(installFolder, hostVersion)
{
    try {
        workbook_.Project = THostWorkbook::AssembleProject(control_);
    } catch (...) {
        // The control's close runs here, not from a destructor during the unwinding.
        control_.Close();
        throw;
    }
    MarkSaved(workbook_.Project);
    steps_.SetErrorReport([this](const std::string& message) { TakeoffStepFailed(message); });
}

void THostSession::OpenWorkbook(const std::string& file)
{
    workbook_.Open(control_, file);
    workbookFile_ = file;
    currentRef_.clear();
    MarkSaved(THostWorkbook::AssembleProject(control_));
}

bool THostSession::WorkbookChanged()
{
    return workbook_.Cells != savedCells_ ||
           THostWorkbook::AssembleProject(control_) != savedProject_;
}

void THostSession::MarkSaved(std::string project)
{
    savedProject_ = std::move(project);
    savedCells_ = workbook_.Cells;
}

void THostSession::SaveWorkbook(const std::string& file)
{
    const std::string target = file.empty() ? workbookFile_ : file;
    if (target.empty())
        throw EHostWorkbookError("The workbook has no file name yet");
    // A project nothing changed since it was read or saved is written as it was: the control's
    // own text of it may differ though nobody changed anything (keys the text lacked filled in
    // with their defaults, the version that writes it).
    const std::string project = THostWorkbook::AssembleProject(control_);
    if (project != savedProject_)
        workbook_.Project = project;
    workbook_.Write(target);
    workbookFile_ = target;
    MarkSaved(project);
}

void THostSession::SelectCell(const std::string& ref)
{
    SelectCellShowing(ref, control_.Get("AbsoluteDrawingIndex").lVal);
}

void THostSession::SelectCellShowing(const std::string& ref, int32_t shown)
{
    control_.Set("SRC", {TVariant::Str(ref)});
    currentRef_ = ref;
    // A cell without takeoff belongs to no drawing yet: it takes the one the project shows,
    // as the add-in's drawing choice gives it.
    if (shown < 0 || control_.Get("NewCell").boolVal == VARIANT_FALSE ||
        control_.Get("VisibleDrawingIndex").lVal >= 0)
        return;
    int32_t visible = 0;
    for (int32_t i = 0; i < shown; ++i)
        if (control_.Get("Hidden", {TVariant::I4(i)}).boolVal == VARIANT_FALSE)
            ++visible;
    control_.Set("VisibleDrawingIndex", {TVariant::I4(visible)});
}

int THostSession::Takeoff(const std::string& member)
{
    THostCell* cell = workbook_.Find(currentRef_);
    const double start = cell != nullptr ? cell->Quantity : 0;
    return Call(member, {TVariant::R8(start)}).lVal;
}

TVariant THostSession::Call(const std::string& member, const std::vector<TVariant>& args)
{
    const THostCallResult call = Invoke(member, DISPATCH_METHOD, args);
    if (!call.Succeeded())
        throw std::runtime_error(member + ": " + call.FailureText());
    return call.Value;
}

THostCallResult THostSession::Invoke(const std::string& member, uint16_t flags,
                                     const std::vector<TVariant>& args)
{
    if (SessionReplacesProject(member, flags))
        RefuseNewProjectOverCells(member);
    // Property reads and writes show no takeoff window.
    const bool method = (flags & DISPATCH_METHOD) != 0;
    const std::shared_ptr<bool> guard = method ? GuardTakeoffWindow() : nullptr;
    const uint64_t stepsRunBefore = stepsRun_;
    const std::vector<std::string> turns = method ? DrawingTurns() : std::vector<std::string>();
    const THostCallResult call = control_.Invoke(member, flags, args);
    // The guard belongs to this call; once the queued steps have all run, nothing but guards is
    // left for the next window.
    if (guard) {
        *guard = false;
        if (pendingSteps_.empty())
            steps_.Clear();
    }
    if (method)
        NoteStepsLeft(member, stepsRunBefore);
    AfterCall(member, flags, args, call);
    // A drawing added by the call holds no takeoff yet.
    if (method) {
        const std::vector<std::string> now = DrawingTurns();
        if (!std::equal(turns.begin(), turns.begin() + std::min(turns.size(), now.size()),
                        now.begin()))
            RereadTakeoffs();
    }
    return call;
}

std::vector<std::string> THostSession::DrawingTurns()
{
    std::vector<std::string> turns;
    const int32_t drawings = control_.Get("DrawingCount").Deref().lVal;
    for (int32_t i = 0; i < drawings; ++i) {
        const std::string info =
            FromBSTR(control_.Get("DrawingInfo", {TVariant::I4(i)}).Deref().bstrVal);
        const std::string entry = info.substr(0, info.find_first_of("\r\n"));
        turns.push_back(entry.substr(0, entry.find('=')) + "=" + EntryField(entry, 6));
    }
    return turns;
}

void THostSession::RereadTakeoffs()
{
    const std::string ref = currentRef_;
    const int32_t shown = control_.Get("AbsoluteDrawingIndex").lVal;
    // A cell that holds no takeoff yet lies on the drawing opened or chosen for it, which no
    // stored text records: selected again after the other cells, it would take the drawing
    // of the cell read last.
    const bool newCell = control_.Get("NewCell").boolVal != VARIANT_FALSE;
    const int32_t ownDrawing = control_.Get("VisibleDrawingIndex").lVal;
    for (THostCell& cell : workbook_.Cells)
        if (!cell.Takeoff.empty()) {
            SelectCell(cell.Ref);
            cell.Takeoff = FromBSTR(control_.Get("DrawingData").Deref().bstrVal);
        }
    if (ref.empty())
        return;
    SelectCellShowing(ref, shown);
    if (newCell && ownDrawing >= 0 && control_.Get("VisibleDrawingIndex").lVal != ownDrawing)
        control_.Set("VisibleDrawingIndex", {TVariant::I4(ownDrawing)});
}

std::shared_ptr<bool> THostSession::GuardTakeoffWindow()
{
    if (SessionHasScreen())
        return nullptr;
    auto armed = std::make_shared<bool>(true);
    AddWindowGuard(armed);
    return armed;
}

void THostSession::AddWindowGuard(const std::shared_ptr<bool>& armed)
{
    TfrmAdvOSTakeoffMulti& window = control_.TakeoffWindow();
    const bool queued = !pendingSteps_.empty();
    steps_.Add([this, &window, armed, queued] {
        if (!*armed)
            return;
        // A call may show more than one window (a drawing opened at a request's "Load
        // Drawing" question, then the takeoff): the next one is guarded too.
        AddWindowGuard(armed);
        // A window already ending keeps its own result. Steps queued after this guard, by a
        // dialog the call showed (a scale dialog's measuring run, say), are still queued for
        // this window: they run first, and the guard comes again after them.
        if (!window.Running() || !window.isVisible() || window.ModalResult() != 0 ||
            !pendingSteps_.empty())
            return;
        SessionFault(queued ? "the takeoff window was still open when its queued takeoff "
                              "steps ran out; it ended with Cancel"
                            : "the takeoff window had no takeoff statement queued; it "
                              "ended with Cancel");
        window.SetModalResult(mrCancel);
    });
    steps_.Start([&window] { return SessionWindowTakesInput(window); });
}

void THostSession::AfterCall(const std::string& member, uint16_t flags,
                             const std::vector<TVariant>& args, const THostCallResult& call)
{
    if (!call.Succeeded())
        return;
    if ((flags & DISPATCH_PROPERTYPUT) && SameText(member, "SRC") && args.size() == 1 &&
        args[0].Deref().vt == VT_BSTR) {
        currentRef_ = FromBSTR(args[0].Deref().bstrVal);
        return;
    }
    if (!(flags & DISPATCH_METHOD) || currentRef_.empty())
        return;
    if (IsTakeoffMember(member)) {
        if (call.Value.vt == VT_I4 && call.Value.lVal == 1 && call.InOut.size() == 1)
            StoreTakeoff(currentRef_, call.InOut[0].second.Deref().dblVal);
        return;
    }
    if (IsCellChangingMember(member))
        StoreChangedCell(member, call);
}

void THostSession::StoreTakeoff(const std::string& ref, double quantity)
{
    THostCell& cell = workbook_.Cell(ref);
    cell.Quantity = quantity;
    cell.Takeoff = FromBSTR(control_.Get("DrawingData").Deref().bstrVal);
}

std::optional<std::string> THostSession::CurrentCellText()
{
    std::string text = FromBSTR(control_.Get("DrawingData").Deref().bstrVal);
    // The text's cell line names the cell it holds: "2,B2=...". For a cell the control holds
    // no line for, the text is another cell's.
    const std::string line = "\r\n2," + TTarnCustomDrawList::CellPartOf(currentRef_) + "=";
    if (text.find(line) == std::string::npos)
        return std::nullopt;
    return text;
}

void THostSession::StoreChangedCell(const std::string& member, const THostCallResult& call)
{
    // A cell the workbook holds no takeoff for keeps nothing: what a request set on it is what
    // its first takeoff starts from, and the takeoff stores it.
    THostCell* cell = workbook_.Find(currentRef_);
    if (cell == nullptr || cell->Takeoff.empty())
        return;
    std::optional<std::string> text = CurrentCellText();
    // A request refused or cancelled changed nothing.
    if (!text || *text == cell->Takeoff)
        return;
    double quantity = cell->Quantity;
    if (SameText(member, "digitize_ChangeScale") && call.Value.vt == VT_R8) {
        quantity = call.Value.dblVal;
    } else if (SameText(member, "digitize_Scale")) {
        const std::optional<double> measured = MeasureCurrentCell();
        text = CurrentCellText();
        if (!measured || !text)
            return;
        quantity = *measured;
    }
    cell->Quantity = quantity;
    cell->Takeoff = *text;
}

std::optional<double> THostSession::MeasureCurrentCell()
{
    // A scale change to the scale the cell holds measures the cell again and answers its
    // quantity; a scale the change would refuse (with a message) is not asked for.
    const THostCallResult dual =
        control_.Invoke("IsSameScaleType", DISPATCH_PROPERTYGET, {TVariant::I4(-1)});
    if (!dual.Succeeded() || dual.InOut.size() != 1)
        return std::nullopt;
    const bool dualScale = dual.InOut[0].second.Deref().lVal == 1;
    const int32_t units = control_.Get("Units").Deref().lVal;
    const std::string scale = FromBSTR(control_.Get("Scale").Deref().bstrVal);
    const std::string scaleY = FromBSTR(control_.Get("ScaleY").Deref().bstrVal);
    const double factor = control_.Get("Factor").Deref().dblVal;
    const double factorY = dualScale ? control_.Get("Factory").Deref().dblVal : factor;
    if (scale.empty() || units < 1 || units > 3 || !IsScaleFactor(factor) ||
        !IsScaleFactor(factorY))
        return std::nullopt;
    const THostCallResult measured = control_.Invoke("digitize_ChangeScale", DISPATCH_METHOD,
                                                     {TVariant::I4(units), TVariant::Str(scale),
                                                      TVariant::Str(dualScale ? scaleY : scale),
                                                      TVariant::R8(factor), TVariant::R8(factorY)});
    if (!measured.Succeeded() || measured.Value.vt != VT_R8)
        return std::nullopt;
    return measured.Value.dblVal;
}

void THostSession::RefuseNewProjectOverCells(const std::string& member)
{
    std::string refs;
    for (const THostCell& cell : workbook_.Cells)
        if (!cell.Takeoff.empty())
            refs += (refs.empty() ? "" : ", ") + cell.Ref;
    if (refs.empty())
        return;
    throw EHostWorkbookError(member +
                             " would replace the project and its drawings, but the workbook "
                             "holds takeoff cells measured on them (" +
                             refs +
                             "); it is refused and nothing changed. Start a new project in a "
                             "new workbook");
}

THostCellDisplay THostSession::Display(const THostCell& cell)
{
    const THostCallResult call = control_.Invoke(
        "IsSirvellaCell", DISPATCH_METHOD,
        {TVariant::Str(cell.Takeoff), TVariant::I4(0), TVariant::Str(std::string()),
         TVariant::Str(std::string()), TVariant::Str(std::string()), TVariant::Bool(false)});
    if (!call.Succeeded() || call.Value.boolVal == VARIANT_FALSE || call.InOut.size() != 5)
        return {};
    const auto text = [&](size_t i) { return FromBSTR(call.InOut[i].second.Deref().bstrVal); };
    return {text(3), text(1), text(2)};
}

int THostSession::Print()
{
    const uint64_t stepsRunBefore = stepsRun_;
    const THostSelection before = Selection();
    // The print is made from a cell it prints, as the add-in prints the takeoff cells chosen:
    // the drawing printed and the scale its sheet names are that cell's, never those of a cell
    // without takeoff that lies on another drawing.
    std::string printed;
    for (const THostCell& cell : workbook_.Cells)
        if (!cell.Takeoff.empty() && (printed.empty() || cell.Ref == before.Ref))
            printed = cell.Ref;
    int result = 0;
    try {
        if (!printed.empty())
            SelectCell(printed);
        control_.Call("Print_Initiate");
        control_.Call("Print_Setup");
        for (const THostCell& cell : workbook_.Cells)
            if (!cell.Takeoff.empty()) {
                SelectCell(cell.Ref);
                control_.Call("Print_Append", {TVariant::Str(cell.Takeoff)});
            }
        if (!printed.empty())
            SelectCell(printed);
        result = control_.Call("digitize_Print").lVal;
    } catch (...) {
        // What the print failed with is what the caller hears of.
        try {
            Reselect(before);
        } catch (...) {
        }
        throw;
    }
    Reselect(before);
    NoteStepsLeft("print", stepsRunBefore);
    return result;
}

THostSession::THostSelection THostSession::Selection()
{
    return {currentRef_, control_.Get("VisibleDrawingIndex").lVal};
}

void THostSession::Reselect(const THostSelection& selection)
{
    if (selection.Ref.empty()) {
        // No cell chosen, as after a workbook is read: the control's current cell is none of
        // the workbook's.
        control_.Set("SRC", {TVariant::Str(std::string())});
        currentRef_.clear();
    } else {
        SelectCell(selection.Ref);
    }
    // A cell without takeoff, or one shown on another drawing, lies on the drawing chosen for
    // it, which no stored text records: selected again, it took the drawing shown last.
    if (selection.Drawing >= 0 && control_.Get("VisibleDrawingIndex").lVal != selection.Drawing)
        control_.Set("VisibleDrawingIndex", {TVariant::I4(selection.Drawing)});
}

void THostSession::QueueTakeoff(const std::vector<TTarnRealPoint>& points,
                                const std::vector<std::string>& keys)
{
    std::vector<THostTakeoffStep> steps;
    for (const TTarnRealPoint& point : points)
        steps.push_back({THostTakeoffStep::TKind::Click, point, {}});
    for (const std::string& key : keys)
        steps.push_back({THostTakeoffStep::TKind::Key, {}, key});
    QueueTakeoff(steps);
}

void THostSession::QueueTakeoff(const std::vector<THostTakeoffStep>& steps)
{
    TfrmAdvOSTakeoffMulti& window = control_.TakeoffWindow();
    // Every step is read before any is queued, so that a statement is queued whole or not at
    // all.
    std::vector<std::pair<std::string, std::function<void()>>> acts;
    for (const THostTakeoffStep& step : steps) {
        switch (step.Kind) {
        case THostTakeoffStep::TKind::Click:
            acts.emplace_back(FormatValue(TVariant::R8(step.Point.X)) + "," +
                                  FormatValue(TVariant::R8(step.Point.Y)),
                              [&window, point = step.Point] { window.ClickAt(point); });
            break;
        case THostTakeoffStep::TKind::Key: {
            const TShortCut shortCut = KeySequenceToShortCut(
                QKeySequence::fromString(ToQString(step.Text), QKeySequence::PortableText));
            if (shortCut == 0)
                throw std::invalid_argument("not a key: " + step.Text);
            acts.emplace_back(step.Text,
                              [&window, shortCut] { SessionPressKey(window, shortCut); });
            break;
        }
        case THostTakeoffStep::TKind::Action: {
            QAction* action = SessionWindowAction(window, step.Text);
            if (action == nullptr)
                throw std::invalid_argument("the takeoff window has no action " + step.Text);
            acts.emplace_back("\"" + step.Text + "\"", [action, name = step.Text] {
                if (!action->isEnabled())
                    throw std::runtime_error("the window action " + name + " is not enabled now");
                action->trigger();
            });
            break;
        }
        }
    }
    for (auto& [label, act] : acts)
        AddTakeoffStep(label, std::move(act));
}

void THostSession::QueueTakeoffStep(std::function<void()> step, const std::string& label)
{
    AddTakeoffStep(label, std::move(step));
}

void THostSession::AddTakeoffStep(std::string label, std::function<void()> act)
{
    TfrmAdvOSTakeoffMulti& window = control_.TakeoffWindow();
    const uint64_t number = nextStep_++;
    pendingSteps_.emplace_back(number, std::move(label));
    steps_.Add([this, number, act = std::move(act)] {
        if (pendingSteps_.empty() || pendingSteps_.front().first != number)
            return;
        runningStep_ = std::move(pendingSteps_.front().second);
        pendingSteps_.pop_front();
        ++stepsRun_;
        act();
        runningStep_.clear();
    });
    steps_.Start([&window] { return SessionWindowTakesInput(window); });
}

std::vector<std::string> THostSession::PendingTakeoffSteps() const
{
    std::vector<std::string> labels;
    for (const auto& step : pendingSteps_)
        labels.push_back(step.second);
    return labels;
}

void THostSession::TakeoffStepFailed(const std::string& message)
{
    std::string line = (runningStep_.empty() ? "a takeoff step" : "takeoff step " + runningStep_) +
                       " failed: " + message + "; the takeoff window ended with Cancel";
    runningStep_.clear();
    if (!pendingSteps_.empty())
        line += "; the steps after it were dropped: " + SessionStepList(PendingTakeoffSteps());
    pendingSteps_.clear();
    SessionFault(line);
    TfrmAdvOSTakeoffMulti& window = control_.TakeoffWindow();
    if (window.Running() && window.isVisible() && window.ModalResult() == 0)
        window.SetModalResult(mrCancel);
}

void THostSession::NoteStepsLeft(const std::string& request, uint64_t stepsRunBefore)
{
    if (pendingSteps_.empty() || stepsRun_ != stepsRunBefore)
        return;
    SessionFault(request + " showed no takeoff window; its queued takeoff steps wait for "
                                 "the next one: " +
                       SessionStepList(PendingTakeoffSteps()));
}

void THostSession::QueueAnswer(int result, const std::string& caption, const std::string& value,
                               std::optional<int> page)
{
    TScriptedAnswers::Instance().Push(
        {caption, [result, value, page](QDialog& dialog) {
             if (dialog.property(kRunsItsWorkProperty).toBool()) {
                 SessionLetWorkRun(dialog);
                 return result;
             }
             if (const std::optional<int> measured = SessionAutoScale(dialog, value, page))
                 return *measured ? *measured : result;
             if ((!value.empty() || page) && !SessionEnterValue(dialog, value, page))
                 return static_cast<int>(mrCancel);
             return result;
         }});
}

} // namespace tarn
