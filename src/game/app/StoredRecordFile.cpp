/*
 * Holds one record file's folder and name, and loads and saves it through the save block's
 * compressed-file functions. load sorts the outcome into four cases. A file that exists but does
 * not load is renamed aside; when that fails the object is marked held, and save then refuses, so
 * the unreadable file stays in place. setAsidePath tells the caller where the file went after the
 * last load.
 */
#include "game/app/StoredRecordFile.h"

#include "engine/core/Logger.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"

#include <filesystem>

namespace {

bool pathExists(const std::wstring& path)
{
    std::error_code ec;
    // symlink_status counts a dangling link as present; any error counts as absent.
    auto status = std::filesystem::symlink_status(std::filesystem::path(wideToUtf8(path)), ec);
    return !ec && status.type() != std::filesystem::file_type::not_found;
}

// The save block's functions join folder and name with a "/" of their own.
std::wstring withoutTrailingSlash(const std::wstring& folder)
{
    if (!folder.empty() && folder.back() == L'/')
        return folder.substr(0, folder.size() - 1);
    return folder;
}

} // namespace

StoredRecordFile::StoredRecordFile(std::wstring folderPath, std::wstring name)
    : folder(std::move(folderPath)), fileName(std::move(name))
{
}

bool StoredRecordFile::exists() const
{
    return pathExists(getPath());
}

StoredRecordFile::LoadResult StoredRecordFile::load(const std::wstring& tag, std::vector<uint8_t>& record)
{
    // Cleared so that a path from an earlier load is not reported again.
    setAsidePath.clear();
    if (!exists())
        return LoadResult::MISSING;
    // The caller sizes `record` before the call: its data and size are the buffer handed to the
    // load.
    if (loadCompressedFile(withoutTrailingSlash(folder), fileName, tag, record.data(), record.size()))
        return LoadResult::LOADED;
    if (setAside())
        return LoadResult::SET_ASIDE;
    // Once held, save writes nothing.
    bHeld = true;
    return LoadResult::HELD;
}

bool StoredRecordFile::setAside()
{
    const std::wstring path = getPath();
    // An empty path means the file could not be moved.
    setAsidePath = setFileAside(path);
    if (!setAsidePath.empty()) {
        OVX_LOG(L"'%s' does not load; kept as '%s'.", path.c_str(), setAsidePath.c_str());
        return true;
    }
    OVX_LOG(L"'%s' does not load and cannot be set aside; it will not be written over.", path.c_str());
    return false;
}

bool StoredRecordFile::save(const std::wstring& tag, const std::vector<uint8_t>& record)
{
    std::wstring path = getPath();
    // A held file is never written over, so the bytes that failed to load are kept.
    if (bHeld) {
        OVX_LOG(L"Not writing over '%s', which did not load.", path.c_str());
        return false;
    }
    if (!saveCompressedFile(withoutTrailingSlash(folder), fileName, tag, record.data(), record.size())) {
        OVX_LOG(L"Could not write '%s'.", path.c_str());
        return false;
    }
    return true;
}
