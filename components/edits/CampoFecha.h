#pragma once

class QDateEdit;
class QLineEdit;

// A date field as every window shows it: day/month/four-digit year ("05/01/2026"), a calendar
// to pick from, and wide enough for the whole date even in the bold font of a focused field.
void FormatoCampoFecha(QDateEdit& Campo);

// A text edit that shows a date written "dd/mm/yyyy" (a remittance's date): wide enough for the
// whole date, in the bold font too, whatever room its row leaves it.
void AnchoCampoFecha(QLineEdit& Campo);
