#pragma once

class QDateEdit;

// A date field as every window shows it: day/month/four-digit year ("05/01/2026"), a calendar
// to pick from, and wide enough for the whole date even in the bold font of a focused field.
void FormatoCampoFecha(QDateEdit& Campo);
