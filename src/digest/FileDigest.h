// Digests of files (Win32): a file read once, through the digest pipeline,
// for every algorithm asked for.
#pragma once

#include <string>

#include "digest/DigestPipeline.h"

// The digests of a whole file of any size. Unreadable when the file could
// not be opened or a read failed (locked, access denied, read fault): the
// caller must never show the digest of no data for a file it could not
// read. Cancelled once control->cancel is set; control->done follows the
// bytes digested. The shape is the pipeline's (see DigestSource).
SourceDigests DigestFile(const std::wstring& path, DigestSet algorithms,
                         DigestControl* control = nullptr, const DigestPipelineShape& shape = {});
