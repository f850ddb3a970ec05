#pragma once
// The logic of the dialog "Ordem mínima para uma máscara": the mask typed, the
// table of families with their lowest orders, and the rows chosen put into the
// table of filters. The Qt dialog only binds its widgets to this.

#include <functional>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/user_interface.h"
#include "order/lowest_order.h"
#include "specs/mask.h"
#include "specs/spec_window.h"

class TOrderWindow {
public:
    // `placed` hears of the mask whose filters were put in the table (the plots
    // draw it): the window knows nothing of the graphs.
    TOrderWindow(TState& st, TSpecWindow& spec_window, std::function<void(const TMask&)> placed,
                 TUserInterface& ui);

    // The fields: the edges in Hz (RBhz) or rad/s, the attenuations in dB.
    extended NEFp = 1, NEFs = 2, NEAmax = 1, NEAmin = 40;
    bool RBhz = true;

    // One row of the families' table, as shown.
    struct TRow {
        std::string family;  // "Butterworth", "Cauer (ladder)", ...
        std::string order;   // "7", or "> 40"
        std::string px, py;
        std::string edge;    // the stopband edge reached, in the unit of the fields
        std::string margin;  // dB beyond Amin at Fs
        bool available = false;  // an order of 40 or less: it can be chosen
    };
    std::vector<TRow> rows;
    std::vector<bool> chosen;  // one per row
    std::string message;       // why the mask was refused; empty otherwise

    // "Calcular": the lowest order of every family for the mask in the fields.
    // A mask that gives no filter leaves the rows empty and says why in `message`.
    void BcalcularClick();
    // "Acrescentar à tabela" and "Substituir a tabela": the chosen rows become
    // filters of the table, normalised; the mask's Fp becomes the frequency
    // factor the listings and exports propose, and the magnitude plot shows the
    // mask; the specification window shows the table's first filter. Return how
    // many filters were placed.
    int BacrescentarClick() { return place(false); }
    int BsubstituirClick() { return place(true); }

    const std::vector<TFamilyOrder>& families() const { return families_; }

private:
    int place(bool replace);

    TState& st_;
    TSpecWindow& spec_window_;
    std::function<void(const TMask&)> placed_;
    TUserInterface& ui_;
    TMask mask_;  // the mask of the rows shown
    std::vector<TFamilyOrder> families_;
};
