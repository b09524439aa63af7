// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

// One judged wrong answer, as the review shows it.
struct ReviewRow
{
    QString digits;          // the number drawn, as the verdict writes it ("12.345")
    QString words;           // its words
    QString written;         // what the child wrote, as typed
    QString kind;            // the kind of mistake, named (ui::texts::Kind...)
    bool laterRight = false; // written right in a later exercise
};

// How many mistakes of one kind.
struct ReviewCount
{
    QString label;
    int count = 0;
};

// What the review shows: the wrong answers oldest first, the count of each kind (the game's
// six, in its order), and the scoreboard's three counts.
struct Review
{
    QList<ReviewRow> rows;
    QList<ReviewCount> counts;
    int esatte = 0;
    int errate = 0;
    int totali = 0;
};

// The review as plain text for a teacher's register: the scores, the counts, then one line per
// wrong answer with its columns separated by tabs (a spreadsheet takes them as cells).
QString reviewText(const Review &review);

// "Riepilogo": the game's mistakes, for the teacher and the child to look at together. A modal
// box; the keyboard works it alone: Tab moves between the tables and the buttons, Alt+T and
// Alt+E go to the tables, Alt+C (Copia) puts the review on the clipboard, Enter, Escape or
// Alt+H (Chiudi) close it. Nothing goes to disk.
class RiepilogoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RiepilogoDialog(const Review &review, QWidget *parent = nullptr);
    ~RiepilogoDialog() override;

    QTableWidget *counts() const { return m_counts; }
    QTableWidget *mistakes() const { return m_mistakes; }
    QLabel *noMistakes() const { return m_noMistakes; }
    QLabel *scores() const { return m_scores; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *closeButton() const { return m_close; }

private:
    void copyToClipboard();

    QString m_text;
    QTableWidget *m_counts = nullptr;
    QTableWidget *m_mistakes = nullptr;
    QLabel *m_noMistakes = nullptr;
    QLabel *m_scores = nullptr;
    QLabel *m_copied = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace ui
