#include "exports/export_support.h"

#include <cstdlib>
#include <sstream>

#include "engine/engine_support.h"
#include "table/compute.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

void compute_table(TState& st, const std::vector<TExportCase>& specs)
{
    st.params.salvarladder = st.params.salvarsem = true;
    TScriptedUI ui;
    int i = 0;
    for (const TExportCase& s : specs) {
        TFilter& f = set_filter(st, ++i, s.n, s.px, s.py, s.Amax, s.Amin);
        compute_filter(st, ui, i, f);
    }
    st.table.nfil = i;
    st.table.computed = true;
}

extended design_gain(const TFilter& f, extended w)
{
    const TRefComplex s(0, w);
    return std::norm(value_at(f.P, s) / value_at(f.E, s));
}

int run_command(const std::string& command)
{
    return std::system(command.c_str());
}

std::vector<TAcPoint> simulate(const std::string& netlist_path, std::string& output)
{
    std::string netlist = read_bytes(netlist_path);
    // The bench's own control block, or its end, gives way to one that prints
    // V(out) in full.
    std::size_t at = netlist.rfind("\n.control\n");
    if (at == std::string::npos)
        at = netlist.rfind("\n.end\n");
    if (at == std::string::npos)
        return {};
    netlist.replace(at, std::string::npos,
                    "\n.control\nset numdgt=17\nrun\nprint real(v(out)) imag(v(out))\n.endc\n.end\n");
    TTempDir dir;
    write_bytes(dir.file("bench.cir"), netlist);
    // Its notes go to the error output, which would break the rows of the table.
    run_command(std::string(ONDREL_NGSPICE) + " -b " + dir.file("bench.cir") + " > " + dir.file("out.txt") +
                " 2> " + dir.file("err.txt"));
    output = read_bytes(dir.file("out.txt"));
    const std::string errors = read_bytes(dir.file("err.txt"));
    // Rows: index, frequency, real part, imaginary part, separated by tabs.
    std::vector<TAcPoint> points;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int index = 0;
        TAcPoint p;
        if (line.empty() || line[0] < '0' || line[0] > '9' || !(fields >> index >> p.f >> p.re >> p.im))
            continue;
        points.push_back(p);
    }
    output += errors;
    return points;
}
