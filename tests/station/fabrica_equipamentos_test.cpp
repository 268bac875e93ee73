/*
 * Checks the two steps from a line's supplier name to its input object: tipoEquipamento turns the
 * name into a kind, and FabricaEquipamentos calls the maker registered for that kind. Unknown
 * names fall back to the serial reader and scale, while a kind without a maker is an error. Makers
 * therefore have to be registered before criar is called.
 */
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/fabrica_equipamentos.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using station::TipoEquipamento;

// Line records name the supplier exactly; anything else is a serial reader and scale, as
// it always was (a misspelt supplier must not pass for a controller the station would
// then wait for).
TEST(TipoEquipamento, EachSupplierNameGivesItsKindAndOnlyTheExactName) {
    const struct {
        const char* fornecedor;
        TipoEquipamento tipo;
    } casos[] = {
        {"Asuan", TipoEquipamento::Asuan},
        {"Aplipack", TipoEquipamento::Aplipack},
        {"Torfresma", TipoEquipamento::Torfresma},
        {"", TipoEquipamento::LeitorBalanca},
        {"Serial", TipoEquipamento::LeitorBalanca},
        {"asuan", TipoEquipamento::LeitorBalanca},
        {"Torfresma ", TipoEquipamento::LeitorBalanca},
        {"Aplipack\n", TipoEquipamento::LeitorBalanca},
    };
    // The supplier is printed on failure, since the cases share one assertion.
    for (const auto& caso : casos)
        EXPECT_EQ(station::tipoEquipamento(QString::fromUtf8(caso.fornecedor)), caso.tipo)
            << caso.fornecedor;
    // The way back through nomeFornecedor must give the same kind. LeitorBalanca is left out
    // because many names lead to it.
    for (const TipoEquipamento tipo :
         {TipoEquipamento::Asuan, TipoEquipamento::Aplipack, TipoEquipamento::Torfresma})
        EXPECT_EQ(station::tipoEquipamento(station::nomeFornecedor(tipo)), tipo);
}

// An input whose only purpose is to carry a mark, so the test can see which maker built it and
// from what.
class EntradaMarcada final : public station::EntradaLinha {
public:
    explicit EntradaMarcada(QString marca)
        : marca(std::move(marca)) {}
    rules::LeituraCaixa LeituraEquipamento(std::stop_token, station::CamposLeitura&) override {
        return rules::lerTextoEstacao(marca);
    }
    void Aguardando() override {}
    void Sincronizar() override {}
    void Desconectar() override {}
    QString marca;
};

TEST(FabricaEquipamentos, MakesTheInputRegisteredForTheKindAndNamesAMissingOne) {
    station::FabricaEquipamentos fabrica;
    fabrica.registrar(TipoEquipamento::Torfresma, [](const station::OrigemEquipamento& o) {
        return std::make_unique<EntradaMarcada>(o.host + u':' + QString::number(o.porta));
    });
    station::StationContext contexto{testing_support::servicosSuite()};
    station::ConsultasThread consultas{testing_support::conexaoSuite()};
    station::CamposLeitura campos;
    // Built from objects declared above it, which therefore outlive it and the input made from it.
    const station::OrigemEquipamento origem{contexto, consultas, campos, QStringLiteral("10.0.0.9"),
                                            9302};
    auto entrada = fabrica.criar(TipoEquipamento::Torfresma, origem);
    ASSERT_TRUE(entrada);
    // The cast holds only because the maker registered above returns this type. The mark joins
    // host and port, which shows that the origin reached the maker unchanged.
    EXPECT_EQ(static_cast<EntradaMarcada&>(*entrada).marca, QStringLiteral("10.0.0.9:9302"));

    EXPECT_FALSE(fabrica.conhece(TipoEquipamento::Asuan));
    try {
        // A try block instead of EXPECT_THROW, because the text must name the missing supplier; if
        // nothing is thrown, the next line reports it.
        fabrica.criar(TipoEquipamento::Asuan, origem);
        ADD_FAILURE() << "a kind without a maker was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A esteira Asuan não está disponível nesta instalação.");
    }
    // The serial kind gets no built-in maker either, although it is the fallback for names.
    EXPECT_THROW(fabrica.criar(TipoEquipamento::LeitorBalanca, origem), std::runtime_error);
}

} // namespace
