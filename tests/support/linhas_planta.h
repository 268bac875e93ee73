#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Many "Torfresma" lines on a copy of the demo plant, each a copy of line 3 (its process,
// its users) with an order of its own for product 1002 ("100102" in a reading, 1 to 4
// pieces, 22 to 28 kg) whose quantity never runs out, its own controller port and its own
// pre-labels. The first `compartilhadas` lines sell their item to sales order 5001, whose
// destination groups the product's boxes of a day into lots: those lines share the lots.
// Orders stay per line: the order statements offer a line its own orders only.
//
// Shared by the tests that race stations against one database and the plant load run.
namespace testing_support {

struct LinhasPlanta {
    int primeira = 100;
    std::vector<quint16> portas; // one per line: the port its station listens on
    int compartilhadas = 0;
    int caixasPorLinha = 100;

    int quantas() const { return int(portas.size()); }
    int linha(int i) const { return primeira + i; }
    // Pre-label n (1-based) of line i: ten digits, as a reading carries them.
    qint64 preEtiqueta(int i, int n) const {
        return 5'000'000'000LL + qint64(linha(i)) * 100'000 + n;
    }

    QString sql() const {
        QStringList s;
        for (int i = 0; i < quantas(); ++i) {
            const int l = linha(i);
            const QString venda = i < compartilhadas ? QStringLiteral("5001") : QStringLiteral("null");
            s << QStringLiteral(
                     "create temp table t_linha as select * from norva_pcp.linha_producao "
                     "where id_linha_producao = 3;"
                     "update t_linha set id_linha_producao = %1, "
                     "descricao = 'Linha %1 - Torfresma', port_automatizacao = %2;"
                     "insert into norva_pcp.linha_producao select * from t_linha;"
                     "insert into norva_pcp.usuario_linha_producao (usuario, id_linha_producao) "
                     "values ('operador', %1), ('postgres', %1);"
                     "insert into norva_pcp.linha_producao_processo (id_linha_producao_processo, "
                     "id_linha_producao, id_processo, sequencia, pesagem_entrada, pesagem_saida, "
                     "agrupar, imprimir_etiqueta, codigo_almoxarifado) "
                     "values (%1 + 10000, %1, 1, 1, 'A', 'M', 3, 1, 10);"
                     "create temp table t_ordem as select * from norva_pcp.tabela_pcp "
                     "where id_tabela_pcp = 1003;"
                     "update t_ordem set id_tabela_pcp = %1 + 100000, id_linha_producao = %1;"
                     "insert into norva_pcp.tabela_pcp select * from t_ordem;"
                     "create temp table t_item as select * from norva_pcp.item_tabela_pcp "
                     "where id_item_tabela_pcp = 10031;"
                     "update t_item set id_item_tabela_pcp = %1 + 1000000, "
                     "id_tabela_pcp = %1 + 100000, quantidade_produzir = 1e12, "
                     "id_ordem_venda = %3;"
                     "insert into norva_pcp.item_tabela_pcp select * from t_item;"
                     "drop table t_linha, t_ordem, t_item;"
                     "insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                     "sequencial_produto, amostra) select %4 + n, %1, 1002, 'N' "
                     "from generate_series(1, %5) n;")
                     .arg(l)
                     .arg(portas[std::size_t(i)])
                     .arg(venda)
                     .arg(preEtiqueta(i, 0))
                     .arg(caixasPorLinha);
        }
        s << QStringLiteral("analyze;");
        return s.join(QString());
    }
};

} // namespace testing_support
