/*
 * Owns the open stream of one archive, and the stream is released when the holder is destroyed.
 */
#include "engine/core/WadFileHolder.h"

#include "engine/core/FileStream.h"

WadFileHolder::WadFileHolder(std::unique_ptr<FileStream> s) : stream(std::move(s)) {}

// Defined here, where FileStream is a complete type, because the unique_ptr member must be able to
// delete it.
WadFileHolder::~WadFileHolder() = default;
