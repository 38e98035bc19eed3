/*
 * Writes the bytes to a sibling file, closes it, and only then renames it over the target. A step
 * that fails leaves through Fail, which stores a message if the caller wants one and supplies the
 * false result.
 */
#include "Core/Foundation/AtomicFile.h"

#include <fstream>
#include <system_error>

namespace Orvax {

namespace {

bool Fail(std::string* problem, const std::string& text)
{
    if (problem != nullptr)
        *problem = text;
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* problem)
{
    std::filesystem::path partial = target;
    partial += ".saving";
    std::error_code error;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file.is_open())
            return Fail(problem, "cannot create \"" + partial.string() + "\"");
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        file.close();
        // Checked after flush and close because buffered bytes may reach the disk only there, so a
        // full disk can show up this late.
        if (!file) {
            std::filesystem::remove(partial, error);
            return Fail(problem, "cannot write \"" + partial.string() + "\" (is the disk full?)");
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        // Kept before the cleanup, since remove reports into the same error object and would
        // overwrite the rename's reason.
        const std::string reason = error.message();
        std::filesystem::remove(partial, error);
        return Fail(problem, "cannot replace \"" + target.string() + "\": " + reason);
    }
    return true;
}

}  // namespace Orvax
