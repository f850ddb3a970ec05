#include <gtest/gtest.h>

#include "model/text_file.h"
#include "specs/config.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace {

const std::string default_file = crlf_lines({
    "1.0i de 16/03/2019", "TRUE", "FALSE", "TRUE", "FALSE", "TRUE", "FALSE", "FALSE", "TRUE", "FALSE",
    "TRUE", "FALSE", "FALSE", "FALSE", "TRUE", "TRUE", "0", "8", "5", "26", "18",
    " 1.00000000000000E-0013", "-1.10000000000000E+0000", " 1.10000000000000E+0000",
    " 1.00000000000000E-0012", " 1.00000000000000E-0011", " 1.00000000000000E-0010",
    " 1.00000000000000E-0007", " 1.00000000000000E-0013 1.00000000000000E+0000",
    " 4.00000000000000E+0001",
});

void expect_defaults(const TParams& p)
{
    const TParams d;
    EXPECT_EQ(p.norm, d.norm);
    EXPECT_EQ(p.salvarsem, d.salvarsem);
    EXPECT_EQ(p.fnegativo, d.fnegativo);
    EXPECT_EQ(p.term, d.term);
    EXPECT_EQ(p.dc, d.dc);
    EXPECT_EQ(p.tolr, d.tolr);
    EXPECT_EQ(p.toln, d.toln);
    EXPECT_EQ(p.Amax0, d.Amax0);
    EXPECT_EQ(p.Amin0, d.Amin0);
}

// The message of a configuration file refused, after checking that nothing of
// it was kept; empty when the file is read.
std::string refusal_of(const std::string& path)
{
    TParams p;
    TScriptedUI ui;
    try {
        read_config(p, ui, path);
    } catch (const TIoError& e) {
        expect_defaults(p);
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Config, DefaultsWriteTheThirtyLinesExactly)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    write_config(TParams{}, path);
    EXPECT_EQ(read_bytes(path), default_file);
}

TEST(Config, RoundTripIncludingTheSharedLine)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    TParams p;
    p.salvarf = p.listarxy = true;
    p.norm = false;
    p.term = 2;
    p.dc = -1;
    p.toln = 3.5e-14L;
    p.Amax0 = 0.25L;
    p.Amin0 = 80;
    p.xi0 = 0.7L;
    p.salvarcfg = true;
    write_config(p, path);
    TParams q;
    TScriptedUI ui;
    read_config(q, ui, path);
    EXPECT_EQ(ui.log, std::vector<std::string>{"Configuração lida do arquivo " + path});
    EXPECT_TRUE(q.salvarf && q.listarxy);
    EXPECT_FALSE(q.norm);
    EXPECT_EQ(q.term, 2);
    EXPECT_EQ(q.dc, -1);
    EXPECT_EQ(q.toln, 3.5e-14L);
    EXPECT_EQ(q.Amax0, 0.25L);
    EXPECT_EQ(q.Amin0, 80);
    EXPECT_EQ(q.xi0, 0.7L);
    EXPECT_FALSE(q.salvarcfg);  // never in the file

    // A negative Amax0 gets a blank of its own after toln, or it could not be read.
    p.Amax0 = -2.1L;
    write_config(p, path);
    EXPECT_NE(read_bytes(path).find("\r\n 3.50000000000000E-0014 -2.10000000000000E+0000\r\n"), std::string::npos);
    read_config(q, ui, path);
    EXPECT_EQ(q.toln, 3.5e-14L);
    EXPECT_EQ(q.Amax0, -2.1L);
}

TEST(Config, MissingFileAndOtherVersion)
{
    TTempDir dir;
    TParams p;
    TScriptedUI ui;
    read_config(p, ui, dir.file("zedaruz.cfg"));
    EXPECT_EQ(ui.log.back(), "Arquivo de configuração \"" + dir.file("zedaruz.cfg") +
                                 "\" não encontrado. Configuração normal usada.");
    // A folder is no configuration file either.
    read_config(p, ui, dir.path().string());
    EXPECT_EQ(ui.log.back(), "Arquivo de configuração \"" + dir.path().string() +
                                 "\" não encontrado. Configuração normal usada.");
    const std::string path = dir.file("other.cfg");
    write_bytes(path, "1.0i de 16/03/2019 \r\nFALSE\r\n");
    read_config(p, ui, path);
    EXPECT_EQ(ui.log.back(),
              "Versão diferente de \"1.0i de 16/03/2019\". Arquivo ignorado. Configuração normal usada.");
    expect_defaults(p);
}

TEST(Config, BooleanLinesReadTheirFirstCharacter)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    std::string text = default_file;
    // norm "T", salvarf "True", imzeros "true", salvarcte "" (empty line).
    text.replace(text.find("TRUE\r\nFALSE\r\nTRUE\r\nFALSE"), 24, "T\r\nTrue\r\ntrue\r\n");
    write_bytes(path, text);
    TParams p;
    TScriptedUI ui;
    read_config(p, ui, path);
    EXPECT_TRUE(p.norm);
    EXPECT_TRUE(p.salvarf);
    EXPECT_FALSE(p.imzeros);
    EXPECT_FALSE(p.salvarcte);
}

// A broken number or a truncated file: an I/O error, and every parameter keeps
// the value it had before the call (the defaults at start-up).
TEST(Config, HostileFilesLeaveTheDefaults)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    std::string broken = default_file;
    broken.replace(broken.find("26"), 2, "2x");
    const std::string cases[] = {
        broken,
        default_file.substr(0, 60),
        default_file.substr(0, default_file.size() - 30),
        "1.0i de 16/03/2019\r\n" + std::string(20, '\xff') + "\r\n",
        "1.0i de 16/03/2019\r\n" + std::string(15, 'T') + std::string(20, '\n') + "99999999999999 1 1",
    };
    for (const auto& bytes : cases) {
        write_bytes(path, bytes);
        TParams p;
        TScriptedUI ui;
        EXPECT_THROW(read_config(p, ui, path), TIoError);
        expect_defaults(p);
        EXPECT_TRUE(ui.log.empty());
    }
}

// A tolerance the computation cannot use is refused at the door, with its
// range: toln of 10 would leave no coefficient to a polynomial.
TEST(Config, TolerancesOutsideTheirRangeAreRefused)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    struct Case {
        std::string line, replacement, named;
    };
    const Case cases[] = {
        {" 1.00000000000000E-0013 1.00000000000000E+0000", "10 1", "\"Dispersão máxima para polinômios\" (toln)"},
        {" 1.00000000000000E-0013\r\n-1.1", "0\r\n-1.1", "\"Tolerância p/raízes\" (tolr)"},
        {" 1.00000000000000E-0012", "-1E-12", "(tolm)"},
        {" 1.00000000000000E-0011", "1", "(tolo)"},
        {" 1.00000000000000E-0010", "1E+4000", "(tolp)"},
        {" 1.00000000000000E-0007", "2E-2", "(told)"},
    };
    for (const Case& c : cases) {
        std::string text = default_file;
        const std::size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos) << c.line;
        write_bytes(path, text.replace(at, c.line.size(), c.replacement));
        const std::string refusal = refusal_of(path);
        EXPECT_TRUE(refusal.starts_with(path + ": \"")) << refusal;
        EXPECT_NE(refusal.find(c.named), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(" deve ser maior que 0 e até 1E-2, não "), std::string::npos) << refusal;
    }
    // The ends of the range are usable.
    TParams p;
    p.toln = 1E-2L;
    p.tolr = 1E-4000L;
    EXPECT_FALSE(params_fault(p));
}

// Terminations other than the three there are, and a table field of no width,
// are refused with what may be there; a hexadecimal integer is read as one.
TEST(Config, IntegersOutsideTheirMeaningAreRefused)
{
    TTempDir dir;
    const std::string path = dir.file("zedaruz.cfg");
    const std::string integers = "\r\n0\r\n8\r\n5\r\n";
    struct Case {
        std::string replacement, message;
    };
    const Case cases[] = {
        {"\r\n5\r\n8\r\n5\r\n", "\"Terminações para rede \"ladder\"\" (term) deve ser 0, 1 ou 2, não 5"},
        {"\r\n-1\r\n8\r\n5\r\n", "(term) deve ser 0, 1 ou 2, não -1"},
        {"\r\n2147483647\r\n8\r\n5\r\n", "(term) deve ser 0, 1 ou 2, não 2147483647"},
        {"\r\n0\r\n0\r\n5\r\n", "\"Campo para reais nas tabelas\" (cmt) deve ser de 1 a 255, não 0"},
        {"\r\n0\r\n-8\r\n5\r\n", "(cmt) deve ser de 1 a 255, não -8"},
        {"\r\n0\r\n0x100\r\n5\r\n", "(cmt) deve ser de 1 a 255, não 256"},
    };
    for (const Case& c : cases) {
        std::string text = default_file;
        write_bytes(path, text.replace(text.find(integers), integers.size(), c.replacement));
        const std::string refusal = refusal_of(path);
        EXPECT_NE(refusal.find(c.message), std::string::npos) << c.replacement << ": " << refusal;
    }
    std::string text = default_file;
    write_bytes(path, text.replace(text.find(integers), integers.size(), "\r\n0x2\r\n0x10\r\n5\r\n"));
    TParams p;
    TScriptedUI ui;
    read_config(p, ui, path);
    EXPECT_EQ(p.term, 2);
    EXPECT_EQ(p.cmt, 16);
}

TEST(Config, ParametersWindowAppliesOnlyOnAplicar)
{
    TParams p;
    TParamsWindow w;
    w.params_to_window(p);
    w.controls.tolr = 1e-10L;
    w.controls.salvarcfg = true;
    w.controls.wmin = 5;  // a graph parameter is not the window's
    EXPECT_EQ(p.tolr, 1e-13L);
    TScriptedUI ui;
    w.Button1Click(p, ui);
    EXPECT_EQ(p.tolr, 1e-10L);
    EXPECT_TRUE(p.salvarcfg);
    EXPECT_EQ(p.wmin, 0.1L);
    EXPECT_EQ(ui.log.back(), "Configuração atualizada");
}

// A prompt's answer (the optimisation's tolerance, say) changes a parameter while
// the window holds the user's own edit of another one: the window shows the
// answer, keeps the edit, and "Aplicar" puts back neither old value.
TEST(Config, ParametersWindowKeepsAnswersAndEdits)
{
    TParams p;
    TParamsWindow w;
    w.params_to_window(p);
    w.controls.cm = 30;         // edited, not applied
    w.controls.tolr = 1e-12L;   // edited, then answered in a prompt
    p.tolo = 1e-9L;             // answered in a prompt
    p.tolr = 1e-14L;
    w.params_to_window(p);
    EXPECT_EQ(w.controls.tolo, 1e-9L);
    EXPECT_EQ(w.controls.tolr, 1e-14L);
    EXPECT_EQ(w.controls.cm, 30);

    p.tolo = 1e-8L;  // answered again, not yet shown
    TScriptedUI ui;
    w.Button1Click(p, ui);
    EXPECT_EQ(p.cm, 30);
    EXPECT_EQ(p.tolo, 1e-8L);
    EXPECT_EQ(p.tolr, 1e-14L);
    EXPECT_EQ(w.controls.tolo, 1e-8L);  // and the window shows what is in force
}
