// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Italian the game adds to the window as designed (hints, notices, the teacher's new
// options, the review, the keypad), in one place so that it can be read and corrected as one
// text. The design's own captions stay beside the controls they belong to.

#include <QString>

namespace ui::texts {

// Hints after a wrong answer; %1 is the number in digits (with the thousands point from 1000
// up), %2 in the first one the count of its digits as a word ("tre").
inline const QString HintWrittenAsHeard = QStringLiteral("Bastano %2 cifre: si scrive %1.");
inline const QString HintZeros = QStringLiteral("Controlla gli zeri: si scrive %1.");
inline const QString HintDigitOrder =
    QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive %1.");
inline const QString HintOneDigit = QStringLiteral("Quasi! Una cifra è diversa: si scrive %1.");
inline const QString HintLeadingZero = QStringLiteral("Lo zero davanti non serve: si scrive %1.");
inline const QString HintSpaces = QStringLiteral("Senza spazi: si scrive %1.");
inline const QString HintSeparator =
    QStringLiteral("Il punto va ogni tre cifre, contando da destra: si scrive %1.");

// The menu command that opens the review of the game's mistakes.
inline const QString ReviewMenu = QStringLiteral("&Riepilogo");

// The window's new lines and controls.
inline const QString KeypadName = QStringLiteral("Tastierino numerico");
inline const QString KeypadDelete = QStringLiteral("Cancella");
inline const QString KeypadDeleteDescription = QStringLiteral("Cancella l'ultima cifra scritta");
inline const QString KeypadEnter = QStringLiteral("Invio");
inline const QString KeypadEnterDescription =
    QStringLiteral("Controlla la risposta, o passa al numero successivo");
inline const QString AudioUnavailable =
    QStringLiteral("Audio non disponibile: leggi le parole qui sopra.");
inline const QString HintName = QStringLiteral("Suggerimento");
inline const QString OptionsName = QStringLiteral("Impostazioni in uso");
inline const QString RipetiCaption = QStringLiteral("Ri&peti");
inline const QString RipetiToolTip = QStringLiteral("Ripeti il numero (F5)");
inline const QString RipetiName = QStringLiteral("Ripeti il numero");

// The teacher's options in force, in the window's small line and the tool tip of
// "Impostazioni"; joined by the separator, the first one capitalised.
inline const QString OptionsRange = QStringLiteral("numeri fino a %1");
inline const QString OptionsListening = QStringLiteral("dettato ad ascolto");
inline const QString OptionsKeypadAlways = QStringLiteral("tastierino sempre sullo schermo");
inline const QString OptionsKeypadNever = QStringLiteral("senza tastierino sullo schermo");
inline const QString OptionsMistakes = QStringLiteral("aiuto sugli errori");
inline const QString OptionsLocked = QStringLiteral("impostazioni bloccate dalla scuola");
inline const QString OptionsSeparator = QStringLiteral(" · ");

// The teacher's dialog.
inline const QString DialogDefault = QStringLiteral("%1 (predefinito)");
inline const QString DialogKeypad = QStringLiteral("&Tastierino numerico sullo schermo");
inline const QString DialogKeypadAuto = QStringLiteral("Automatico");
inline const QString DialogKeypadAlways = QStringLiteral("Sempre");
inline const QString DialogKeypadNever = QStringLiteral("Mai");
inline const QString DialogMistakes =
    QStringLiteral("Aiuto sugli &errori: un suggerimento dopo ogni errore, i numeri sbagliati "
                   "tornano qualche esercizio dopo, il riepilogo a fine gioco");
inline const QString DialogLocked =
    QStringLiteral("Impostazioni bloccate dalla scuola: non si possono cambiare.");
inline const QString DialogClose = QStringLiteral("Chiudi");

// The kinds of mistake, as the review names them: the six it counts, and the three causes of
// the first one, for a row that wants to say which.
inline const QString KindWrittenWrongly = QStringLiteral("Cifre giuste scritte male");
inline const QString KindWrittenAsHeard = QStringLiteral("Scritto come si sente");
inline const QString KindZeros = QStringLiteral("Uno zero in più o in meno");
inline const QString KindDigitOrder = QStringLiteral("Cifre in un altro ordine");
inline const QString KindOneDigit = QStringLiteral("Una cifra diversa");
inline const QString KindOther = QStringLiteral("Altro errore");
inline const QString KindLeadingZero = QStringLiteral("Uno zero davanti");
inline const QString KindSpaces = QStringLiteral("Spazi in mezzo");
inline const QString KindSeparator = QStringLiteral("Punto fuori posto");

// The review, "Riepilogo". %1..%3 in the scores are the three counts of the scoreboard.
inline const QString ReviewTitle = QStringLiteral("Riepilogo");
inline const QString ReviewScores =
    QStringLiteral("Risposte esatte: %1    Risposte errate: %2    Risposte totali: %3");
inline const QString ReviewKinds = QStringLiteral("&Tipi di errore");
inline const QString ReviewMistakes = QStringLiteral("&Errori, dal primo all'ultimo");
inline const QString ReviewNoMistakes = QStringLiteral("Nessun errore in questa partita");
inline const QString ReviewKindColumn = QStringLiteral("Tipo di errore");
inline const QString ReviewCountColumn = QStringLiteral("Quante volte");
inline const QString ReviewNumberColumn = QStringLiteral("Numero");
inline const QString ReviewWordsColumn = QStringLiteral("In parole");
inline const QString ReviewWrittenColumn = QStringLiteral("Scritto");
inline const QString ReviewMistakeColumn = QStringLiteral("Errore");
inline const QString ReviewLaterColumn = QStringLiteral("Poi scritto giusto");
inline const QString ReviewYes = QStringLiteral("sì");
inline const QString ReviewNo = QStringLiteral("no");
inline const QString ReviewEmptyAnswer = QStringLiteral("(niente)");
inline const QString ReviewCopy = QStringLiteral("&Copia");
inline const QString ReviewClose = QStringLiteral("C&hiudi");
inline const QString ReviewCopied = QStringLiteral("Riepilogo copiato: ora puoi incollarlo.");

} // namespace ui::texts
