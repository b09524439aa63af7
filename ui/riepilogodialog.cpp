// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/riepilogodialog.h"

#include "ui/texts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

QString withoutMnemonic(QString text)
{
    // Every '&' goes, so "&Tipi" reads "Tipi" in accessible names and in the copied text.
    return text.remove(u'&');
}

// What was typed, on one line and never blank: a tab or a line break would cut the copied row.
QString shownAnswer(const QString &written)
{
    // A blank answer shows a fixed placeholder, so the cell is never empty.
    if (written.isEmpty())
        return texts::ReviewEmptyAnswer;
    QString shown = written;
    // Tab, line feed and carriage return are control characters too, so "12\t3" is shown as "12
    // 3".
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return shown;
}

QString scoresText(const Review &review)
{
    // The three counts fill the text's placeholders in turn: esatte first, then errate, then
    // totali.
    return texts::ReviewScores.arg(review.esatte).arg(review.errate).arg(review.totali);
}

QStringList rowCells(const ReviewRow &row)
{
    // Five cells in the order of mistakeColumns, shared by the table and the copied text.
    return {row.digits, row.words, shownAnswer(row.written), row.kind,
            row.laterRight ? texts::ReviewYes : texts::ReviewNo};
}

QStringList mistakeColumns()
{
    return {texts::ReviewNumberColumn, texts::ReviewWordsColumn, texts::ReviewWrittenColumn,
            texts::ReviewMistakeColumn, texts::ReviewLaterColumn};
}

// A bar as long as its count's share of all the mistakes, in a row of the counts table. The number
// is in the row's own cell; the bar says it again to a screen reader that lands on it.
class CountBar : public QWidget
{
public:
    CountBar(const ReviewCount &count, int all, QWidget *parent)
        : QWidget(parent), m_count(count.count), m_all(all)
    {
        setAccessibleName(QStringLiteral("%1: %2").arg(count.label).arg(count.count));
        setFocusPolicy(Qt::NoFocus);
        setMinimumWidth(160);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A zero count draws nothing, and so does a zero total, which would otherwise divide by
        // zero.
        if (m_count <= 0 || m_all <= 0)
            return;
        QPainter painter(this);
        const QRect area = rect().adjusted(4, 5, -4, -5);
        // Multiplied before dividing, with a floor of 2 px so a small share still shows: a width
        // of 152 with 3 of 4 gives 114, and 1 of 100 gives 2.
        const int length = std::max(2, area.width() * m_count / m_all);
        painter.fillRect(QRect(area.topLeft(), QSize(length, area.height())),
                         palette().color(QPalette::Highlight));
    }

private:
    int m_count;
    int m_all;
};

QTableWidget *readOnlyTable(int rows, const QStringList &columns, QWidget *parent)
{
    auto *table = new QTableWidget(rows, int(columns.size()), parent);
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection is by whole rows, one at a time.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrows move inside it.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    return table;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Without ItemIsEditable the items stay read-only, together with NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Tall enough for every row, so the six counts never need a scroll bar.
void fitHeightToRows(QTableWidget *table)
{
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // The frame lies on both sides of the table.
    const int frame = 2 * table->frameWidth();
    // The vertical header's length is the sum of the row heights, even while the header is hidden.
    table->setFixedHeight(table->horizontalHeader()->height() + table->verticalHeader()->length() +
                          frame);
}

} // namespace

QString reviewText(const Review &review)
{
    QStringList lines{texts::ReviewTitle, scoresText(review), QString()};
    // With no mistakes, the counts and the column headings are left out as well.
    if (review.rows.isEmpty()) {
        lines << texts::ReviewNoMistakes;
    } else {
        lines << withoutMnemonic(texts::ReviewKinds);
        for (const ReviewCount &count : review.counts)
            lines << count.label + u'\t' + QString::number(count.count);
        lines << QString() << mistakeColumns().join(u'\t');
        for (const ReviewRow &row : review.rows)
            lines << rowCells(row).join(u'\t');
    }
    // A final newline ends the last row.
    return lines.join(u'\n') + u'\n';
}

RiepilogoDialog::RiepilogoDialog(const Review &review, QWidget *parent)
    : QDialog(parent), m_text(reviewText(review))
{
    setObjectName(QStringLiteral("Riepilogo"));
    setWindowTitle(texts::ReviewTitle);
    setModal(true);
    setAccessibleName(texts::ReviewTitle);

    m_scores = new QLabel(scoresText(review), this);
    m_scores->setObjectName(QStringLiteral("punteggi"));

    auto *countsLabel = new QLabel(texts::ReviewKinds, this);
    m_counts = readOnlyTable(int(review.counts.size()),
                             {texts::ReviewKindColumn, texts::ReviewCountColumn, QString()}, this);
    m_counts->setObjectName(QStringLiteral("tipi"));
    m_counts->setAccessibleName(withoutMnemonic(texts::ReviewKinds));
    countsLabel->setBuddy(m_counts);
    // Negative counts add nothing, so the bars share a non-negative total: counts 3, 1 and 0 give
    // 4, and the first bar is three quarters long.
    int all = 0;
    for (const ReviewCount &count : review.counts)
        all += std::max(0, count.count);
    for (int r = 0; r < review.counts.size(); ++r) {
        const ReviewCount &count = review.counts.at(r);
        m_counts->setItem(r, 0, cell(count.label));
        QTableWidgetItem *number = cell(QString::number(count.count));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_counts->setItem(r, 1, number);
        QTableWidgetItem *bar = cell(QString());
        // The empty item under the bar widget gives its cell the count as accessible text.
        bar->setData(Qt::AccessibleTextRole, QString::number(count.count));
        m_counts->setItem(r, 2, bar);
        m_counts->setCellWidget(r, 2, new CountBar(count, all, m_counts));
    }
    // Fitted before the last column stretches, so the height counts every row and the stretch only
    // widens the bar column.
    fitHeightToRows(m_counts);
    m_counts->horizontalHeader()->setStretchLastSection(true);

    auto *mistakesLabel = new QLabel(texts::ReviewMistakes, this);
    m_mistakes = readOnlyTable(int(review.rows.size()), mistakeColumns(), this);
    m_mistakes->setObjectName(QStringLiteral("errori"));
    m_mistakes->setAccessibleName(withoutMnemonic(texts::ReviewMistakes));
    mistakesLabel->setBuddy(m_mistakes);
    for (int r = 0; r < review.rows.size(); ++r) {
        const QStringList cells = rowCells(review.rows.at(r));
        for (int c = 0; c < cells.size(); ++c)
            m_mistakes->setItem(r, c, cell(cells.at(c)));
    }
    m_mistakes->resizeColumnsToContents();
    m_mistakes->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the longest words below ten million where the screen allows.
    const int wanted = m_mistakes->horizontalHeader()->length() + 2 * m_mistakes->frameWidth() +
                       m_mistakes->verticalScrollBar()->sizeHint().width();
    // The table's width from its columns, frame and scroll bar, kept between 720 and 1180 px.
    m_mistakes->setMinimumWidth(std::clamp(wanted, 720, 1180));
    // Tall enough for every row where the screen allows, so that a game's review needs no
    // scrolling; a long one scrolls within half the screen.
    int rowsHeight =
        m_mistakes->horizontalHeader()->sizeHint().height() + 2 * m_mistakes->frameWidth();
    for (int r = 0; r < m_mistakes->rowCount(); ++r)
        rowsHeight += m_mistakes->rowHeight(r);
    // With no parent the primary screen is used; with no screen at all, 400 px.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() / 2 : 400;
    // On a screen with 900 px available, room is 450, so 600 px of rows get 450 and scroll; room
    // is never taken below 120 px.
    m_mistakes->setMinimumHeight(std::min(rowsHeight, std::max(120, room)));
    // The first row is current so that the arrows start from it when the table takes the focus.
    if (!review.rows.isEmpty())
        m_mistakes->setCurrentCell(0, 0);

    m_noMistakes = new QLabel(texts::ReviewNoMistakes, this);
    m_noMistakes->setObjectName(QStringLiteral("nessunErrore"));
    QFont larger = m_noMistakes->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.4);
    m_noMistakes->setFont(larger);

    // Either the two tables with their labels or the single no-mistakes line is shown, never both.
    const bool none = review.rows.isEmpty();
    countsLabel->setVisible(!none);
    m_counts->setVisible(!none);
    mistakesLabel->setVisible(!none);
    m_mistakes->setVisible(!none);
    m_noMistakes->setVisible(none);

    m_copied = new QLabel(this);
    m_copied->setObjectName(QStringLiteral("copiato"));

    auto *buttons = new QDialogButtonBox(this);
    // ActionRole does not close the box, so copying leaves it open.
    m_copy = buttons->addButton(texts::ReviewCopy, QDialogButtonBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("copia"));
    m_close = buttons->addButton(texts::ReviewClose, QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("chiudi"));
    // As default, Enter anywhere in the box presses Chiudi.
    m_close->setDefault(true);
    connect(m_copy, &QPushButton::clicked, this, &RiepilogoDialog::copyToClipboard);
    // Chiudi and Escape both arrive here as the box's rejection.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scores);
    layout->addWidget(m_noMistakes);
    layout->addWidget(countsLabel);
    layout->addWidget(m_counts);
    layout->addWidget(mistakesLabel);
    // The stretch factor gives the mistakes table all the extra height.
    layout->addWidget(m_mistakes, 1);
    layout->addWidget(m_copied);
    layout->addWidget(buttons);

    if (none)
        m_close->setFocus();
    else
        m_mistakes->setFocus();
}

RiepilogoDialog::~RiepilogoDialog() = default;

void RiepilogoDialog::copyToClipboard()
{
    // The text was built once in the constructor, so every copy puts the same review on the
    // clipboard.
    QGuiApplication::clipboard()->setText(m_text);
    m_copied->setText(texts::ReviewCopied);
}

} // namespace ui
