// Files given together to the File Hash page: on the command line, dropped
// at once, or handed over by other starts of the program.
#pragma once

#include <string>
#include <vector>

class TForm1;

// Files that arrive within this long of the last arrival (or of the end of
// the set's digest) join the set the box shows, as long as the box still
// shows exactly that set: the shell starts one process per selected item,
// and they reach the window one after the other.
inline constexpr unsigned kFileSetJoinMs = 5000;

// True when the File Hash box shows a set of two files or more, as the set
// wrote it; Save Report then also offers checksum lists of them.
bool FileSetShown(TForm1& form);

// Save Report for such a set: a text report, or under a list extension (or
// the list type chosen) a checksum list of the set's files, names relative
// to the list's folder where they lie beneath it, full paths otherwise.
void SaveFileSetReportOrList(TForm1& form);
