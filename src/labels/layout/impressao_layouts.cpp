/*
 * Prints one label. ImprimirEtiqueta reads the layout's header row and takes one of two paths,
 * both sending through a CanaisSaida made for that call. A template layout is handed to
 * TParametrosEtiquetaList. A field-list layout is rendered by montarEtiqueta, which either writes
 * a label file for imprimirListaCampos to send and remove, or sends the text itself when there are
 * Unicode fields. contexto.Impressaodll tells the two methods which case applies: while it is
 * true, there is no file to send.
 */
#include "labels/layout/impressao_layouts.h"

#include "database/statement_catalog.h"
#include "labels/canais_saida.h"
#include "labels/geracao/contexto_etiqueta.h"
#include "labels/layout/arquivo_etiqueta.h"
#include "labels/layout/campos_layout.h"
#include "labels/layout/registro_abate.h"
#include "labels/layout/render_lista_campos.h"
#include "labels/layout/vocabulario_layout.h"
#include "labels/log_categories.h"
#include "labels/parametros_etiqueta.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/os/trim.h"
#include "platform/print/fila_impressao.h"

#include <QFile>
#include <QLoggingCategory>
#include <cmath>
#include <stdexcept>

namespace labels {

namespace {

const QString kFalhaImpressao = QStringLiteral("04-Falha na impressão");

// Ids as the messages write them: 15, not 15.0.
QString textoId(double id) {
    return QString::number(id, 'g', 15);
}

// Whether the statement names `nome` as a parameter (letter case ignored).
auto nomeiaParametro(db::Query& q) {
    // Holds the query by reference, so it can be used only while that query lives.
    return [&q](const QString& nome) { return q.findParam(nome) != nullptr; };
}

} // namespace

// The header row of a label layout.
struct CabecalhoLayout {
    double id = 0;
    QString descricao;
    QString sql;
    // Looked at only by the field-list path, where 0 refuses the layout.
    double ativo = 0;
    // Exactly 1 selects the template path; any other value means a field list.
    double novoLayout = 0;
};

ImpressaoLayouts::ImpressaoLayouts(std::shared_ptr<platform::print::FilaImpressao> fila,
                                   OpcoesImpressaoLayouts opcoes)
    : fila_(std::move(fila))
    , opcoes_(std::move(opcoes)) {
    // Filled in once here, so the code that names files can call the clock without testing it.
    if (!opcoes_.agora)
        opcoes_.agora = [] { return QDateTime::currentDateTime(); };
}

bool ImpressaoLayouts::ImprimirEtiqueta(ContextoEtiqueta& contexto, bool secundaria) {
    const TEtiqueta& etq = contexto.etiqueta;
    const double secundario = std::trunc(etq.idLayoutImpressaoSecundaria);
    // An id below 1 (0.9 is cut to 0) means there is no secondary layout. That counts as success
    // and returns before etiquetaImpressa is touched, so the main label's result stays.
    if (secundaria && secundario < 1)
        return true;
    const double id = secundaria ? etq.idLayoutImpressaoSecundaria : etq.idLayoutImpressao;

    db::Query q(contexto.conexaoThread());
    q.setSql(database::statementSql(QStringLiteral("LayoutCabecalho")));
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(id);
    q.open();
    if (q.eof()) {
        const QString texto =
            QStringLiteral("Verifique a existência do Layout Informado(%1)!").arg(textoId(id));
        contexto.mostrarMensagem(texto, 20, true);
        throw std::runtime_error(texto.toStdString());
    }
    // The row is copied out so that the query can be closed before printing, which runs further
    // statements on the same connection.
    CabecalhoLayout layout;
    layout.id = q.fieldByName(QStringLiteral("id_layout_exp")).asFloat();
    layout.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
    layout.sql = q.fieldByName(QStringLiteral("sql")).asString();
    layout.ativo = q.fieldByName(QStringLiteral("ativo")).asFloat();
    layout.novoLayout = q.fieldByName(QStringLiteral("novo_layout")).asFloat();
    q.close();

    // Made anew for each label, so motivoFalha() speaks of this one's sends only.
    CanaisSaida canais(
        *fila_,
        [&contexto](const QString& texto, int fonte, bool som) {
            contexto.mostrarMensagem(texto, fonte, som);
        },
        opcoes_.prazoPorta);
    const bool resultado = layout.novoLayout == 1 ? imprimirModelo(contexto, layout, canais)
                                                  : imprimirListaCampos(contexto, layout, canais);
    contexto.etiquetaImpressa = resultado;
    // A failure that no send explains leaves motivoFalha as the context had it.
    if (!resultado && !canais.motivoFalha().isEmpty())
        contexto.motivoFalha = canais.motivoFalha();
    return resultado;
}

// Every standard exception, from a bad parameter to a failed send, ends here as a message and a
// false result. This path does not call DesfazerLoteEntrada; it only reports.
bool ImpressaoLayouts::imprimirModelo(ContextoEtiqueta& contexto, const CabecalhoLayout& layout,
                                      CanaisSaida& canais) {
    const TEtiqueta& etq = contexto.etiqueta;
    try {
        TParametrosEtiquetaList lista(contexto.conexaoThread(),
                                      [&canais](const QString& texto, const QString& destino) {
                                          canais.EnviarImpressora(texto, destino);
                                      });
        // Never opened: it holds the layout's SQL just to answer which parameters that text names.
        db::Query nomes(contexto.conexaoThread());
        nomes.setSql(layout.sql);
        for (TParametrosEtiqueta& p :
             parametrosDoLayout(contexto, EstradaLayout::Modelo, nomeiaParametro(nomes)))
            lista.Add(p.nome, p.valor, p.tipoDados);
        // The request's extra parameters are optional, come after the layout's own and are all
        // passed as text.
        if (etq.Q_ParametrosAdicionais) {
            for (const ParametroAdicional& p : *etq.Q_ParametrosAdicionais)
                lista.Add(p.parametro, db::Variant(p.valor), ftString);
        }
        return lista.ImprimirLayout(etq.portaImpressora, etq.sqlFixaImpressao, QString(),
                                    layout.id);
    } catch (const std::exception& e) {
        contexto.mostrarMensagem(QString::fromUtf8(e.what()), 20, true);
        return false;
    }
}

bool ImpressaoLayouts::imprimirListaCampos(ContextoEtiqueta& contexto,
                                           const CabecalhoLayout& layout, CanaisSaida& canais) {
    const TEtiqueta& etq = contexto.etiqueta;
    // Cleared first because it lives in the context: a true left from before would make the code
    // below skip sending the file.
    contexto.Impressaodll = false;
    bool resultado = false;
    // Declared outside the try so that the catch and the clean-up can reach it. Empty means that
    // the failure came before a name was chosen.
    QString arquivo;
    try {
        QString pasta = opcoes_.pastaTemporaria;
        // A configured folder is held to the same rule as the default one: it must belong to the
        // user, and it loses any group and other access.
        if (pasta.isEmpty())
            pasta = pastaArquivosEtiqueta();
        else
            prepararPastaPrivada(pasta);
        arquivo = nomeArquivoEtiqueta(pasta, etq.numeroCaixa, opcoes_.agora);
        // The throw lands in the catch below, so an inactive layout also gets the general error
        // message and has its box taken back.
        if (layout.ativo == 0) {
            const QString texto =
                QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!")
                    .arg(textoId(layout.id));
            contexto.mostrarMensagem(texto, 20, true);
            throw std::runtime_error(texto.toStdString());
        }
        resultado = montarEtiqueta(contexto, layout, canais, arquivo);
    } catch (const std::exception& e) {
        // A label file left half written is never sent: the box is being taken back.
        if (!arquivo.isEmpty() && !contexto.Impressaodll)
            QFile::remove(arquivo);
        const QString texto =
            QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r") +
            textoId(layout.id) + QStringLiteral(" - ") + layout.descricao +
            QStringLiteral("!\r\r") + QString::fromUtf8(e.what());
        contexto.mostrarMensagem(texto, 9, true);
        contexto.DesfazerLoteEntrada(QStringLiteral("03-") + texto);
        resultado = false;
    }

    // Whatever happened above, the layout is stamped and the file goes out or away.
    struct Limpeza {
        ContextoEtiqueta& contexto;
        const QString& arquivo;
        // Done in a destructor so that it also runs when the stamping, the slaughter mark or the
        // sending raises. limpeza is declared after arquivo and so destroyed before it, which
        // keeps the reference valid.
        ~Limpeza() {
            if (!arquivo.isEmpty() && QFile::exists(arquivo))
                QFile::remove(arquivo);
            contexto.Impressaodll = false;
        }
    } limpeza{contexto, arquivo};
    if (layout.id != 0)
        library::SetarDataUtilizacaoLayout(contexto.conexaoThread(), layout.id);
    if (etq.setaImpressaoClassificacaoFinalRastreabilidade && !platform::trim(etq.cracha).isEmpty())
        MarcarRegistroAbate(etq, contexto.conexaoThread());
    // With a Unicode label the text has already been through the send and montarEtiqueta's result
    // stands. Otherwise the outcome of sending the file replaces it.
    if (!contexto.Impressaodll) {
        // The two calls report in opposite ways: the spool one gives 0 on success, the port one
        // gives false.
        const bool enviado = etq.usaSpoolImpressora
                                 ? canais.ImprimirArquivoSpool(arquivo, QString()) == 0
                                 : !canais.ImprimirArquivoPorta(arquivo, etq.portaImpressora);
        resultado = enviado;
        if (!enviado)
            contexto.DesfazerLoteEntrada(kFalhaImpressao);
    }
    return resultado;
}

// Renders the field-list layout and writes its label file, or sends it as one text when
// it holds Unicode fields. False when the data gave no row or the output failed.
bool ImpressaoLayouts::montarEtiqueta(ContextoEtiqueta& contexto, const CabecalhoLayout& layout,
                                      CanaisSaida& canais, const QString& arquivo) {
    const TEtiqueta& etq = contexto.etiqueta;
    // A fixed statement of the request replaces the layout's data statement, but the fields still
    // come from layout.id, so it must return the columns those fields name. One made of blanks
    // counts as none.
    const QString sqlFixa = platform::trim(etq.sqlFixaImpressao);
    const QString sqlDados = sqlFixa.isEmpty() ? layout.sql : sqlFixa;

    const RenderListaCampos render = renderizarListaCampos(
        contexto.conexaoThread(), sqlDados, layout.id,
        [&contexto](const std::function<bool(const QString&)>& nomeado) {
            return parametrosDoLayout(contexto, EstradaLayout::ListaCampos, nomeado);
        },
        [&contexto](bool unicode) { contexto.Impressaodll = unicode; });

    // The parameters and their values go into the text, so the operator's message shows what the
    // data statement was asked for.
    if (render.linhas.empty()) {
        const QString texto =
            QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") +
            textoId(layout.id) + QStringLiteral(") ! Parametros: ") + render.parametrosInformados +
            QStringLiteral("Total parametros: ") + QString::number(render.quantidadeParametros);
        contexto.DesfazerLoteEntrada(QStringLiteral("02-") + texto);
        contexto.mostrarMensagem(texto, 20, true);
        return false;
    }
    const std::vector<LinhaEtiqueta>& linhas = render.linhas;

    // A failed send is logged and returned as false instead of being raised, so it does not enter
    // the catch of imprimirListaCampos.
    if (contexto.Impressaodll) {
        try {
            canais.EnviarImpressora(textoUnicode(linhas), etq.portaImpressora);
        } catch (const std::exception& e) {
            qCWarning(lcLabelLayout).noquote()
                << "label of box" << etq.numeroCaixa << "not sent:" << e.what();
            return false;
        }
        return true;
    }

    QFile saida(arquivo);
    // NewOnly makes the open fail when the file already exists, which closes the gap between
    // choosing the name and creating the file.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar o arquivo da etiqueta \"%1\": %2")
                .arg(arquivo, saida.errorString())
                .toStdString());
    // Each line, the last included, ends in CR LF and is written in the system's 8-bit encoding;
    // text beyond it needs the Unicode path.
    for (const QString& linha : linhasDoArquivo(linhas))
        saida.write(linha.toLocal8Bit() + "\r\n");
    saida.close();
    // Tested after close() because buffered data may reach the disk only then, and a full disk
    // would not show earlier.
    if (saida.error() == QFileDevice::NoError)
        return true;
    // Half a label is never sent.
    qCWarning(lcLabelLayout).noquote()
        << "label file" << arquivo << "not written:" << saida.errorString();
    QFile::remove(arquivo);
    return false;
}

} // namespace labels
