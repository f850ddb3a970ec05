#pragma once
// ondrel-batch run on a specification text in a test's own folder: its exit
// status, with what it logged and what it wrote to the error stream.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

#include "exports/export_support.h"
#include "support/temp_dir.h"

struct TBatchRunTest : ::testing::Test {
    TTempDir dir;
    const std::string out = dir.file("saida");
    std::string log, err;

    int run(const std::string& spec_text, const std::vector<std::string>& args)
    {
        write_bytes(dir.file("spec.txt"), spec_text);
        std::string command = "cd " + dir.path().string() + " && " + ONDREL_BATCH_EXE;
        for (const std::string& a : args)
            command += " '" + a + "'";
        command += " spec.txt tabela.txt > log.txt 2> err.txt";
        const int status = run_command(command);
        log = read_bytes(dir.file("log.txt"));
        err = read_bytes(dir.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
