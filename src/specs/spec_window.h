#pragma once
// The logic of the window "Especificações": its field values, the enabling of its
// controls and what each button does. The Qt window only binds widgets to it.

#include <cstdint>

#include "numeric/extended.h"
#include "model/state.h"
#include "model/user_interface.h"

class TSpecWindow {
public:
    TSpecWindow(TState& state, TUserInterface& ui) : st(state), ui(ui) {}

    // The numbers of the numeric fields and the check boxes, in tab order.
    std::int32_t NEnfil = 0;
    std::int32_t NEfil = 1;  // read-only: the current filter
    std::int32_t NEn = 0;
    extended NEAmin = 0;
    extended NEAmax = 0;
    std::int32_t NEpx = 0;
    std::int32_t NEpy = 0;
    std::int32_t NEindice = 1;
    extended NEf = 0;
    extended NEat = 0;
    std::int32_t NEifiltro = 1;
    bool CBpassante = true;
    bool CBatual = false;

    struct Enabled {
        bool Button1 = true;
        bool Banterior = false;
        bool Bproximo = false;
        bool Bterminar = false;
        bool Blistar = false;
        bool Bextremo = false;
        bool Batenuacao = false;
        bool Blistarextremos = false;
        bool Button2 = true;
        bool CBatual = false;
    } enabled;

    void Button1Click();          // "Inicializar tabela"
    void Button2Click();          // "Mais um"
    void BanteriorClick();        // "Anterior"
    void BproximoClick();         // "Próximo"
    void BlistarClick();          // "Listar especificações"
    void BterminarClick();        // "Verificar e inicializar extremos p/máxima seletividade"
    void BextremoClick();         // "Alterar extremo"
    void BatenuacaoClick();       // "Alterar atenuação"
    void BlistarextremosClick();  // "Listar extremos"

    void store_fields();
    void show_fields();
    // A specification file was read: show its first filter and enable editing.
    void show_read_table();

private:
    void enable_editing();
    bool validate(int count);
    // The filter and band of "Alterar extremo"/"Alterar atenuação", or null after
    // logging why there is none.
    TFilter* chosen_filter();
    bool chosen_index_valid(const TFilter& f);

    TState& st;
    TUserInterface& ui;
};
