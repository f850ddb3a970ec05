#include "table/whole_table.h"

#include "model/text_file.h"
#include "specs/spec_file.h"

// Placeholder until the table writer lands: the specification block only.
void write_whole_table(const TState& st, const std::string& path)
{
    TTextFileWriter out(path);
    for (const auto& line : specification_block(st.table))
        out.write_line(line);
    out.close();
}

void Salvar2Click(TState& st, TUserInterface& ui)
{
    ui.log_line("Salvando a tabela de filtros...");
    const auto path = ui.choose_save_file(TSaveFilter::any);
    if (!path)
        return;
    write_whole_table(st, *path);
    ui.log_line("Tabela salva como " + *path);
}
