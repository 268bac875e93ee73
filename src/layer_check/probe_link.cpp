// A station unit that calls into the window layer without its header: the station layer
// does not link the windows, so this must not link.
namespace ui {
void destruirJanelasProducao();
} // namespace ui

void sondaDeCamada() {
    ui::destruirJanelasProducao();
}
