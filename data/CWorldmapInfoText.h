// Length-prefixed texts of the world and mission files: a signed 16-bit length, then the bytes.
// Shared by both readers so that they cut and skip over-long texts the same way.
#pragma once

#include <cstdint>

class DataFileCtrl;

// Bytes between the reader's cursor and the end of its file.
uint32_t RemainingBytes(const DataFileCtrl& file);

// Reads one text into `dst` (zero-filled; at most `cap` - 1 bytes kept, the rest read and
// dropped). A negative length reads as an empty text. False when the file ends inside the text
// or its length; `what` names the text in the log line.
bool ReadCountedText(DataFileCtrl& file, char* dst, int cap, const char* what);
