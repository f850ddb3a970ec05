/*
 * Drives the command-line run. parse_args turns the arguments into TBatchArgs, handing each option
 * it does not know to the transform, parts and export parsers in turn, then checks them together.
 * run_batch then checks every output place, reads the configuration and specifications, and
 * computes the table through compute_and_save, which writes the exports before the table file. It
 * lists the filters asked for with --list and returns computed_table_status, lifted to 4 when an
 * export was refused. The parsers' TBatchUsageError is rewrapped as TUsageError so one handler
 * prints every usage error.
 */
#include "app/batch_run.h"

#include <memory>
#include <optional>

#include "app/batch_exports.h"
#include "app/batch_order.h"
#include "app/batch_transform.h"
#include "app/batch_parts.h"
#include "app/batch_ui.h"
#include "table/compute.h"
#include "model/numeric_field.h"
#include "model/state.h"
#include "model/text_file.h"
#include "model/text_forms.h"
#include "model/version.h"
#include "specs/config.h"
#include "specs/spec_file.h"
#include "synthesis/listings.h"
#include "table/whole_table.h"

namespace {

// Printed after each usage error and at the head of --help.
constexpr const char* usage_line =
    "Uso: ondrel-batch [--config ARQUIVO] [--list N]... [--spice PASTA] [--touchstone PASTA]\n"
    "                  [--highpass FC | --bandpass F1 F2 | --bandstop F1 F2] [--dual]\n"
    "                  [--plot TIPO ARQUIVO]... [outras opções] ESPECIFICAÇÕES TABELA\n"
    "       ondrel-batch --order FP FS AMAX AMIN [ESPECIFICAÇÕES]\n";

// In --help this comes between usage_line and the help of the exports, transform and parts
// options.
constexpr const char* help_text =
    "\n"
    "Lê ESPECIFICAÇÕES como \"Ler especificações\", calcula a tabela como \"Calcular tabela\n"
    "de filtros\" e escreve TABELA como \"Salvar toda a tabela\".\n"
    "\n"
    "  --config ARQUIVO  lê os parâmetros de ARQUIVO em vez de \"zedaruz.cfg\" da pasta\n"
    "                    de trabalho\n"
    "  --list N          lista os itens do filtro N como \"Listar/salvar itens calculados\";\n"
    "                    pode ser repetida\n";

// After the options of the exports.
constexpr const char* help_text_end =
    "  --help            mostra esta ajuda\n"
    "  --version         mostra a versão do programa\n"
    "\n"
    "As mensagens vão para a saída padrão, uma por linha, em UTF-8. As perguntas são\n"
    "respondidas sem intervenção: as que começam por \"Interromper\" recebem \"Sim\",\n"
    "todas as outras \"Não\" (nada é salvo por diálogo e \"Prosseguir?\" encerra aquela\n"
    "realização em ladder); os pedidos de números ficam com o valor proposto.\n"
    "\n"
    "Saída:\n"
    "  0  tabela calculada e escrita, todas as redes pedidas realizadas e conferidas;\n"
    "  1  cálculo interrompido (também por SIGINT ou SIGTERM, que o param como\n"
    "     \"Parar\"): TABELA é escrita com as especificações e \"Tabela não\n"
    "     calculada. Apenas cabeçalho escrito\";\n"
    "  2  erro de uso (as opções são conferidas antes do cálculo), número de --list\n"
    "     fora da tabela, configuração fora do alcance do cálculo, ou arquivo que\n"
    "     não pode ser lido ou escrito (mensagem na saída de erro; TABELA fica como\n"
    "     estava: as exportações são escritas antes dela);\n"
    "  3  tabela escrita, mas alguma rede falhou na própria conferência (\"imprecisa\")\n"
    "     e seus valores foram deixados de fora, ou a resposta de algum filtro ficou\n"
    "     imprecisa nos extremos mesmo com o máximo de dígitos (3 também quando há\n"
    "     casos de 4);\n"
    "  4  tabela escrita, mas alguma rede pedida não pôde ser realizada (\"lattice\" de\n"
    "     ordem 1, zero que não pode ser criado), e falta na tabela; ou alguma\n"
    "     exportação foi recusada (o motivo na linha \"* Filtro N: ...\").\n"
    "A linha \"* Resumo: ...\", antes de \"Cálculo completo\", nomeia os filtros das\n"
    "saídas 3 e 4.\n";

// Result of parse_args. files keeps the positional arguments in order, and parse_args requires
// exactly two of them unless --help or --version is given.
struct TBatchArgs {
    std::optional<std::string> config;
    // Kept in the order given, repeats included; each occurrence lists its filter once more.
    std::vector<std::int32_t> lists;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
    TBatchExports exports;
    TBatchTransform transform;
    TBatchParts parts;
};

// Carries the message without the program's prefix; run_batch adds "ondrel-batch: " when printing
// it.
struct TUsageError {
    std::string message;
};

TBatchArgs parse_args(const std::vector<std::string>& args)
{
    TBatchArgs parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "-" alone, an empty argument and anything after "--" are files, so a file may be named
        // "-" or begin with a dash.
        if (options_ended || a.empty() || a[0] != '-' || a == "-") {
            parsed.files.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a == "--version") {
            parsed.version = true;
        } else if (a == "--config" || a == "--list") {
            // A value is taken even when it looks like an option, so "--config --list" names a
            // file "--list".
            if (i + 1 >= args.size())
                throw TUsageError{a + " requer um valor"};
            const std::string& value = args[++i];
            if (a == "--config") {
                // A second --config is an error, while --list may repeat.
                if (parsed.config)
                    throw TUsageError{"--config dado mais de uma vez"};
                parsed.config = value;
            } else {
                std::int32_t n = 0;
                // Only the number's form is checked here; its range waits for check_list_numbers,
                // once the table's size is known.
                if (!parse_int_text(value, n))
                    throw TUsageError{"--list requer um número de filtro, não \"" + value + "\""};
                parsed.lists.push_back(n);
            }
        } else {
            try {
                // The first parser that knows the option takes it and moves i onto its last value;
                // a name none of them knows is an error.
                if (!take_transform_option(args, i, parsed.transform) && !take_parts_option(args, i, parsed.parts) &&
                    !take_export_option(args, i, parsed.exports))
                    throw TUsageError{"opção desconhecida: " + a};
            } catch (const TBatchUsageError& e) {
                throw TUsageError{e.what()};
            }
        }
    }
    // --help and --version skip the file count, so "--help a b c" still shows the help.
    if (!parsed.help && !parsed.version && parsed.files.size() != 2)
        throw TUsageError{"são precisos dois arquivos, ESPECIFICAÇÕES e TABELA"};
    try {
        // The order is needed: check_transform_options fills the request from the export scale,
        // that request is copied into the exports before check_export_options, and
        // check_parts_options uses the exports' scale and transform, so it comes last.
        check_transform_options(parsed.transform, parsed.exports);
        parsed.exports.request.transform = parsed.transform.request;
        check_export_options(parsed.exports);
        check_parts_options(parsed.parts, parsed.exports);
    } catch (const TBatchUsageError& e) {
        throw TUsageError{e.what()};
    }
    return parsed;
}

// A configuration named on the command line must be there: the defaults would
// silently compute another table.
void check_readable(const std::string& path)
{
    // The reader is made and dropped at once: only opening the file matters here.
    const TTextFileReader probe(path);
}

// A filter number that --list would ask for in vain: an error before anything
// is computed.
void check_list_numbers(const std::vector<std::int32_t>& lists, int nfil)
{
    // Filter numbers start at 1: with nfil 3, "--list 0" and "--list 4" both throw "... (a tabela
    // tem 3 filtros)"; the singular "filtro" is used when nfil is 1.
    for (const std::int32_t n : lists)
        if (n < 1 || n > nfil)
            throw TUsageError{"--list " + fmt_int(n) + ": Número inexistente (a tabela tem " + fmt_int(nfil) +
                              (nfil == 1 ? " filtro)" : " filtros)")};
}

}  // namespace

TBatchStatus computed_table_status(const TFilterTable& table)
{
    bool inexact = false;
    bool unrealised = false;
    // Filters are indexed from 1, and the loop is bounded by max_filters as well as nfil. Inexact
    // wins over unrealised: one inexact filter and one unrealised filter give batch_inexact.
    for (int i = 1; i <= table.nfil && i <= max_filters; ++i) {
        const TFilterOutcome& o = table.filters[i].outcome;
        inexact = inexact || o.inexact() || o.response_inexact;
        unrealised = unrealised || o.unrealised();
    }
    return inexact ? batch_inexact : unrealised ? batch_unrealised : batch_computed;
}

bool compute_and_save(TState& st, TUserInterface& ui, const std::string& table_path,
                      const std::function<void(TState&, TUserInterface&)>& compute,
                      const std::function<void()>& before_saving)
{
    bool ended = false;
    try {
        // A TEndProgram from the computation is caught so the table file is still written; any
        // other exception skips the write and reaches the caller.
        compute(st, ui);
    } catch (const TEndProgram&) {
        ended = true;
    }
    // Skipped after an interruption, so no export is written for a table left half computed.
    if (!ended && before_saving)
        before_saving();
    ui.log_line("Salvando a tabela de filtros...");
    write_whole_table(st, table_path);
    ui.log_line("Tabela salva como " + table_path);
    return !ended;
}

int run_batch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // --order runs first, before parse_args, because its arguments follow another form.
    if (asks_for_order(args))
        return run_order(args, out, err);
    TBatchArgs parsed;
    try {
        parsed = parse_args(args);
    } catch (const TUsageError& e) {
        err << "ondrel-batch: " << e.message << '\n' << usage_line << "Ajuda: ondrel-batch --help\n";
        return batch_failed;
    }
    if (parsed.help) {
        out << usage_line << help_text << export_options_help << transform_options_help << parts_options_help << order_help
            << help_text_end;
        return batch_computed;
    }
    if (parsed.version) {
        out << version_line() << '\n';
        return batch_computed;
    }
    // parse_args guarantees two files here, since help and version have already returned.
    const std::string& spec_path = parsed.files[0];
    const std::string& table_path = parsed.files[1];

    // The table holds 100 filters with their networks: too large for the stack.
    auto st = std::make_unique<TState>();
    TBatchUI ui(out, err);
    try {
        // Every place a file will go is checked before anything is computed: a
        // run that fails after the computation leaves its files as they were.
        check_export_places(parsed.exports);
        // Both checks run before the configuration is read, so a bad output place fails before any
        // computation.
        check_parts_places(parsed.parts, parsed.exports);
        ui.log_line("Lendo configuração...");
        if (parsed.config) {
            // Only a configuration named on the command line must exist; the default one is read
            // by read_config on its own terms.
            check_readable(*parsed.config);
            read_config(st->params, ui, *parsed.config);
        } else {
            read_config(st->params, ui);
        }
        // A refused specification file ends the run with status 2 before the table file is
        // touched.
        if (!read_specifications(*st, ui, spec_path)) {
            err << "ondrel-batch: " << spec_path << ": arquivo de especificações recusado\n";
            return batch_failed;
        }
        // Runs after the specifications give nfil and before computing, so a bad --list number
        // leaves every file as it was.
        check_list_numbers(parsed.lists, st->table.nfil);
        // The exports are written before the table: status 2 leaves the table as it was.
        int refused = 0;
        // Captures refused by reference; it stays 0 when the table was not computed, since no
        // export is tried then.
        const auto exports = [&] {
            if (st->table.computed)
                refused = write_exports(*st, ui, parsed.exports);
        };
        // False means the computation was interrupted: the table file now has the header of a
        // table not computed, and the status is 1.
        if (!compute_and_save(*st, ui, table_path, Calcular1Click, exports))
            return batch_interrupted;
        for (const std::int32_t n : parsed.lists) {
            // Presets the answer to the filter-number question that Listarsalvar1Click asks next.
            ui.answer_filter_number(n);
            Listarsalvar1Click(*st, ui);
            if (parsed.transform.request)
                list_transformed(*st, ui, n, *parsed.transform.request);
            list_real_ladder(*st, ui, n, parsed.exports);
        }
        // The computation can end without a computed table and without an interruption; no report
        // is made then, and the status is still 1.
        if (!st->table.computed)
            return batch_interrupted;
        // A network that could not be exported counts as one not realised.
        report_parts(*st, ui, parsed.parts, parsed.exports);
        const TBatchStatus status = computed_table_status(st->table);
        // A refused export only lifts status 0 to 4; 3 and 4 stay as they are.
        return status == batch_computed && refused > 0 ? batch_unrealised : status;
    } catch (const TEndProgram&) {
        return batch_interrupted;
    } catch (const TUsageError& e) {
        err << "ondrel-batch: " << e.message << '\n';
        return batch_failed;
    } catch (const std::exception& e) {
        err << "ondrel-batch: " << e.what() << '\n';
        return batch_failed;
    }
}
