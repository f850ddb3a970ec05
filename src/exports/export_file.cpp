/*
 * Writes the bytes through TAtomicFile, committing only after the whole write.
 */
#include "exports/export_file.h"

#include "model/atomic_file.h"

void write_export_file(const std::string& path, const std::string& bytes)
{
    TAtomicFile file(path);
    file.write(bytes);
    file.commit();
}
