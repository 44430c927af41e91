/*
 * Holds a file's bytes in memoryBlock, read through the engine's file manager when there is one
 * and straight from a file stream otherwise. The bLoaded flag makes unpurge and purge each act
 * once, so memoryFileBytes, the running total of loaded bytes, counts every block once.
 */
#include "engine/core/FileData.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"

int32_t memoryFileBytes = 0;

namespace {
FileManager* engineFileManager()
{
    return ovx ? ovx->pFileManager : nullptr;
}
} // namespace

FileData::FileData(int flags, const std::wstring& name) : fileName(name)
{
    // With deferred loading the file is only verified here; the bytes are read at a later unpurge.
    if ((flags & DEFERRABLE) && ovx && ovx->bDeferredLoading) {
        if (FileManager* fm = engineFileManager()) {
            fm->verifyFile(fileName);
        } else {
            FileStream stream(FileStream::READ, fileName);
            OVX_CHECK(stream.bOpen, FileManager::verifyFailureText(fileName, stream.openErrno));
        }
        return;
    }
    unpurge();
}

FileData::~FileData()
{
    purge();
}

void FileData::unpurge()
{
    if (bLoaded)
        return;
    // An empty name reads nothing but still marks the data loaded, adding zero bytes.
    if (!fileName.empty()) {
        if (FileManager* fm = engineFileManager()) {
            fm->readFile(fileName, memoryBlock);
        } else {
            FileStream stream(FileStream::READ, fileName);
            OVX_CHECK(stream.bOpen, FileManager::openFailureText(fileName, stream.openErrno));
            FileManager::readStream(stream, stream.size, fileName, memoryBlock);
        }
    }
    bLoaded = true;
    memoryFileBytes += memoryBlock.size();
}

void FileData::purge()
{
    if (!bLoaded)
        return;
    memoryFileBytes -= memoryBlock.size();
    memoryBlock.clear();
    bLoaded = false;
}
