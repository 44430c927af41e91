/*
 * Holds the file manager's bForceDisk at a chosen value for one scope, restores the saved value on
 * exit, and checks that a file exists.
 */
#include "engine/present/ForceDiskScope.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"

FileManager* audioFileManager()
{
    return ovx ? ovx->pFileManager : nullptr;
}

ForceDiskScope::ForceDiskScope(bool bForceDisk) : fm(audioFileManager())
{
    if (fm) {
        bSaved = fm->bForceDisk;
        fm->bForceDisk = bForceDisk;
    }
}

ForceDiskScope::~ForceDiskScope()
{
    if (fm)
        fm->bForceDisk = bSaved;
}

void verifyAudioFile(const std::wstring& fileName)
{
    if (FileManager* fm = audioFileManager()) {
        fm->verifyFile(fileName);
        return;
    }
    // Without a file manager, a failed open straight from disk fails the check with the stream's
    // errno.
    FileStream stream(FileStream::READ, fileName);
    OVX_CHECK(stream.bOpen, FileManager::verifyFailureText(fileName, stream.openErrno));
}
