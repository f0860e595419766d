/*
 * Shows one folder, or a page of mount points, in a list view and a report view that are kept on
 * the same model and root. Folder entries flow from the file system model through the pattern
 * filter into both views, while the mount points come from a small item model that bypasses the
 * filter. An empty folder_ is the switch between the two, and the code that sets roots, builds
 * paths or answers Loaded reads it. A change of folder, filter or page ends in ShowModelRoot,
 * which also drops the selection. Selection, click and key notices pass through RunHandler to the
 * owner's callbacks.
 */
#include "files/JamShellList.h"

#include "platform/shell/NetworkMounts.h"
#include "widgets/HandlerGuard.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>

namespace tarn {

namespace {

// Set on the items of the computer model alone; PathOf reads it there and asks the file model for
// everything else.
constexpr int kListPathRole = Qt::UserRole + 1;

} // namespace

// The wildcards are converted without anchors, so an expression may match just a part of a name;
// filterAcceptsRow has to check that the match covers the whole of it. An empty list lets every
// file pass.
void TShellListFilter::SetPatterns(const QStringList& patterns)
{
    patterns_.clear();
    for (const QString& p : patterns)
        patterns_.push_back(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                   p, QRegularExpression::UnanchoredWildcardConversion),
                               QRegularExpression::CaseInsensitiveOption));
    // Rows already judged under the old patterns are tested again; without this they would keep
    // their old result.
    invalidateFilter();
}

bool TShellListFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    // Folders must pass before any name test: ShowModelRoot maps the shown folder through this
    // filter, and a rejected folder or ancestor would leave the views without a valid root.
    if (model->isDir(index))
        return true;
    const QFileInfo info = model->fileInfo(index);
    if (info.isSymLink() || patterns_.isEmpty())
        return true;
    const QString name = info.fileName();
    for (const QRegularExpression& re : patterns_) {
        const QRegularExpressionMatch m = re.match(name);
        // The whole name must be covered: "*.tif" matches the first 5 characters of "a.tiff", but
        // the name has 6, so that file is not listed by this pattern.
        if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size())
            return true;
    }
    return false;
}

// Changes the tool tip role alone: the full path when ShowHints is set, otherwise nothing. The
// flag is read on each request, so SetShowHints needs no refresh.
QVariant TShellListFilter::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole) {
        if (!ShowHints)
            return {};
        const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
        return QDir::toNativeSeparators(model->filePath(mapToSource(index)));
    }
    return QSortFilterProxyModel::data(index, role);
}

TJamShellList::TJamShellList(QWidget* parent) : QWidget(parent)
{
    fileModel_ = new QFileSystemModel(this);
    // QDir::Hidden is not among the flags, so hidden entries stay out whatever the patterns say.
    fileModel_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    fileModel_->setReadOnly(true);
    fileModel_->setRootPath(QString());
    filterModel_ = new TShellListFilter(this);
    filterModel_->setSourceModel(fileModel_);
    computerModel_ = new QStandardItemModel(this);

    listView_ = new QListView(this);
    listView_->setViewMode(QListView::ListMode);
    listView_->setFlow(QListView::TopToBottom);
    listView_->setWrapping(true);
    listView_->setResizeMode(QListView::Adjust);
    listView_->setUniformItemSizes(false);
    reportView_ = new QTreeView(this);
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->setUniformRowHeights(true);
    reportView_->setAllColumnsShowFocus(true);
    reportView_->setSortingEnabled(false);
    reportView_->header()->setStretchLastSection(false);
    // A style sheet for the items also takes over their selected look, which must be given.
    reportView_->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #e3e3e3; "
                                              "border-bottom: 1px solid #e3e3e3; }"
                                              "QTreeView::item:selected { background: "
                                              "palette(highlight); color: "
                                              "palette(highlighted-text); }"));
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                    static_cast<QAbstractItemView*>(reportView_)}) {
        view->setModel(filterModel_);
        // Must follow setModel, which gives the view a new selection model; one watched earlier
        // would no longer report anything.
        WatchSelection(view);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->installEventFilter(this);
        // Keys arrive at the view and mouse buttons at its viewport, so eventFilter has to be
        // installed on both.
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            if (OnDefaultCommand)
                RunHandler(OnDefaultCommand);
        });
    }
    connect(fileModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        // Recorded before the signal, so that a listener asking Loaded about the shown folder
        // already gets true.
        loaded_.insert(path);
        emit FolderLoaded(path);
    });
    // Comes last because it lays out both views, which must exist by then.
    SetViewStyle(vsReport);
}

bool TJamShellList::SetFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    // The cleaned absolute form is what Loaded looks up in loaded_: "/jobs/A/../B" is kept as
    // "/jobs/B".
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    fileModel_->setRootPath(folder_);
    ShowModelRoot();
    return true;
}

void TJamShellList::ShowComputer()
{
    // Emptied first, since ShowModelRoot and PathOf take an empty folder_ as the sign to use the
    // computer model.
    folder_.clear();
    // Clearing removes the header labels along with the rows, so both are rebuilt on each call,
    // and shares mounted since the last call appear.
    computerModel_->clear();
    computerModel_->setHorizontalHeaderLabels({QStringLiteral("Name")});
    auto add = [this](const QString& caption, const QString& path) {
        auto* item = new QStandardItem(fileModel_->iconProvider()->icon(QFileInfo(path)), caption);
        item->setData(path, kListPathRole);
        item->setEditable(false);
        computerModel_->appendRow(item);
    };
    add(QStringLiteral("File System (/)"), QStringLiteral("/"));
    for (const TNetworkMount& mount : NetworkMounts())
        add(QString::fromStdString(mount.Source) + " (" + QString::fromStdString(mount.MountPoint) +
                ")",
            QString::fromStdString(mount.MountPoint));
    ShowModelRoot();
}

bool TJamShellList::Loaded() const
{
    // The computer page is filled at once and needs no wait. For folders, loaded_ only grows, so a
    // folder read earlier counts as loaded as soon as it is shown again.
    return folder_.isEmpty() || loaded_.contains(folder_);
}

// Updates the hidden view as well, so SetViewStyle can swap the views without setting models or
// roots.
void TJamShellList::ShowModelRoot()
{
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                    static_cast<QAbstractItemView*>(reportView_)}) {
        if (folder_.isEmpty()) {
            view->setModel(computerModel_);
            view->setRootIndex(QModelIndex());
        } else {
            view->setModel(filterModel_);
            view->setRootIndex(filterModel_->mapFromSource(fileModel_->index(folder_)));
        }
        WatchSelection(view);
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
    }
}

void TJamShellList::WatchSelection(QAbstractItemView* view)
{
    // ShowModelRoot comes here even when the model stayed the same; the unique connection keeps
    // one change from being reported twice. It needs a member function as its target, as Qt cannot
    // recognise a repeated lambda.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TJamShellList::CurrentItemChanged, Qt::UniqueConnection);
}

void TJamShellList::CurrentItemChanged()
{
    // Both views are connected here, so changes in the hidden one are dropped by comparing the
    // sender. That works only while the method is called through the signal.
    if (sender() == CurrentView()->selectionModel() && OnSelectionChange)
        RunHandler(OnSelectionChange);
}

void TJamShellList::SetFilter(const QString& filter)
{
    filter_ = filter;
    QStringList patterns;
    bool everything = false;
    // "*.tif; *.tiff" gives two trimmed patterns. Empty parts are skipped, so an empty filter
    // yields no patterns and lists every file.
    for (const QString& p : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        everything =
            everything || pattern == QStringLiteral("*") || pattern == QStringLiteral("*.*");
        patterns << pattern;
    }
    // A pattern that lists everything makes the whole filter list everything.
    filterModel_->SetPatterns(everything ? QStringList() : patterns);
    ShowModelRoot();
}

void TJamShellList::SetViewStyle(int style)
{
    // Any value other than vsList selects the report.
    viewStyle_ = style == vsList ? vsList : vsReport;
    listView_->setVisible(viewStyle_ == vsList);
    reportView_->setVisible(viewStyle_ == vsReport);
    reportView_->header()->setVisible(true);
    // The null event asks for the layout alone; resizeEvent then skips the base class but still
    // runs OnResize.
    resizeEvent(nullptr);
}

void TJamShellList::SetColumnWidth(int width)
{
    columnWidth_ = width;
    // The larger of text and icon decides: a 15 pixel font and a 16 pixel icon give max(19, 18) =
    // 19.
    const int rowHeight =
        std::max(listView_->fontMetrics().height() + 4, listView_->iconSize().height() + 2);
    listView_->setGridSize(QSize(width, rowHeight));
}

void TJamShellList::SetShowHints(bool show)
{
    filterModel_->ShowHints = show;
}

QAbstractItemView* TJamShellList::CurrentView() const
{
    return viewStyle_ == vsList ? static_cast<QAbstractItemView*>(listView_)
                                : static_cast<QAbstractItemView*>(reportView_);
}

QStringList TJamShellList::ItemNames() const
{
    // Lists the rows the model holds at this moment, so a folder still being read can give an
    // empty or partial result.
    QStringList names;
    const QAbstractItemView* view = CurrentView();
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data(Qt::DisplayRole).toString();
    return names;
}

QModelIndex TJamShellList::CurrentIndex() const
{
    // Goes by selection, not by the current item. selectedRows returns rows selected across all
    // their columns, which is why the views select whole rows.
    const QModelIndexList rows = CurrentView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.front();
}

QString TJamShellList::PathOf(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid())
        return {};
    if (folder_.isEmpty())
        return viewIndex.data(kListPathRole).toString();
    // View indexes belong to the filter model and must be mapped back before the file model can be
    // asked.
    return fileModel_->filePath(filterModel_->mapToSource(viewIndex));
}

QString TJamShellList::SelectedPath() const
{
    return PathOf(CurrentIndex());
}

// Finds only rows already read and passed by the filter, so a path in a folder that is still
// loading gives false. If two names differ just in case, the first row wins.
bool TJamShellList::SelectPath(const QString& path)
{
    QAbstractItemView* view = CurrentView();
    const QAbstractItemModel* model = view->model();
    const QString wanted = QDir::cleanPath(path);
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (PathOf(index).compare(wanted, Qt::CaseInsensitive) == 0) {
            view->setCurrentIndex(index);
            // Selects the complete row, which CurrentIndex depends on.
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
            view->scrollTo(index);
            return true;
        }
    }
    return false;
}

void TJamShellList::ClearSelection()
{
    // Both views are cleared, so that a later change of style does not bring an old selection
    // back.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                    static_cast<QAbstractItemView*>(reportView_)}) {
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
    }
}

bool TJamShellList::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnDefaultCommand) {
            RunHandler(OnDefaultCommand);
            // The key is consumed so that the view does not act on it as well.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click arrives as press, release, double click, release. The flag swallows the
        // last release, while the first one has already run OnMouseUp.
        doubleClicking_ = true;
        break;
    case QEvent::MouseButtonRelease:
        if (doubleClicking_)
            doubleClicking_ = false;
        else if (OnMouseUp)
            RunHandler(OnMouseUp);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TJamShellList::resizeEvent(QResizeEvent* event)
{
    if (event != nullptr)
        QWidget::resizeEvent(event);
    listView_->setGeometry(rect());
    reportView_->setGeometry(rect());
    const int w = width();
    // The other columns take 80 + 90 + 130 = 300 pixels. A width of 700 leaves 400 for the first;
    // at 350 it stays at its minimum of 120 and the columns exceed the view.
    reportView_->setColumnWidth(0, std::max(120, w - 300));
    reportView_->setColumnWidth(1, 80);
    reportView_->setColumnWidth(2, 90);
    reportView_->setColumnWidth(3, 130);
    if (OnResize)
        RunHandler([this] { OnResize(nullptr); });
}

} // namespace tarn
