/*
 * Writes and reads the text form of a scale capture, and gets and sets scale parameters by name.
 * One table ties each parameter's name to a function that reads it as text and one that parses
 * text into it. Listing names, looking up a value, writing the header and reading it back go
 * through that table, so a new entry reaches them together. Reading goes line by line through two
 * stages, header and then byte lines, and a parameter error is raised again with its line number.
 */
#include "devices/captura_balanca.h"

#include <QIODevice>
#include <QStringList>
#include <functional>
#include <limits>
#include <stdexcept>

namespace devices {

namespace {
// Both functions deal in QString, which lets fields of different types share one table. The name
// is a bare pointer and must outlive the entry, as a string literal does.
struct Chave {
    const char* nome;
    std::function<QString(const TParametrizacaoPeriferico&)> ler;
    std::function<void(TParametrizacaoPeriferico&, const QString&)> gravar;
};

// Blanks around the number are ignored, so " 25 " gives 25; empty text, "12x" or a value beyond 64
// bits raises std::invalid_argument.
qint64 numero(const QString& chave, const QString& valor) {
    bool ok = false;
    const qint64 n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("Valor inválido para %1: \"%2\" (um número inteiro).")
                .arg(chave, valor)
                .toStdString());
    return n;
}

template <typename T> Chave chaveNumero(const char* nome, T TParametrizacaoPeriferico::*campo) {
    return {nome, [campo](const TParametrizacaoPeriferico& p) { return QString::number(p.*campo); },
            [nome, campo](TParametrizacaoPeriferico& p, const QString& v) {
                const qint64 n = numero(QLatin1String(nome), v);
                // Compared in 64 bits before the cast: for a 16-bit field 40000 is refused here,
                // where the cast alone would store -25536.
                if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
                    throw std::invalid_argument(QStringLiteral("Valor fora do limite para %1: %2.")
                                                    .arg(QLatin1String(nome), v)
                                                    .toStdString());
                p.*campo = T(n);
            }};
}

// The text is stored untrimmed, so a value that is a single space keeps it.
Chave chaveTexto(const char* nome, QString TParametrizacaoPeriferico::*campo) {
    return {nome, [campo](const TParametrizacaoPeriferico& p) { return p.*campo; },
            [campo](TParametrizacaoPeriferico& p, const QString& v) { p.*campo = v; }};
}

using P = TParametrizacaoPeriferico;

// Built on first use and kept until the program ends, so references into it stay valid. The order
// here is the order of the parameter lines in a written header.
const std::vector<Chave>& chaves() {
    static const std::vector<Chave> todas{
        chaveTexto("balancaComunicacao", &P::balancaComunicacao),
        chaveTexto("PortaComunicacao", &P::PortaComunicacao),
        chaveTexto("balancaIP", &P::balancaIP),
        chaveNumero("balancaIpPorta", &P::balancaIpPorta),
        chaveNumero("CaracterInicio", &P::CaracterInicio),
        chaveNumero("CaracterFim", &P::CaracterFim),
        chaveNumero("TamanhoBuffer", &P::TamanhoBuffer),
        chaveNumero("PosicoesInicioPeso", &P::PosicoesInicioPeso),
        chaveNumero("TamanhoString", &P::TamanhoString),
        chaveNumero("NumeroDecimais", &P::NumeroDecimais),
        chaveNumero("PosicoesInicioEstab", &P::PosicoesInicioEstab),
        chaveTexto("CaracterEstab", &P::CaracterEstab),
        chaveNumero("UtilizaEstabilizacaoBalanca", &P::UtilizaEstabilizacaoBalanca),
        chaveNumero("QuantidadeVerificacaoPeso", &P::QuantidadeVerificacaoPeso),
        chaveNumero("protocoloBalancaPrix", &P::protocoloBalancaPrix),
        chaveNumero("protocoloCapturaPeso", &P::protocoloCapturaPeso),
        chaveNumero("FormaEnvioPeso", &P::FormaEnvioPeso),
        chaveNumero("PosicaoInicioIndicadorPesagem", &P::PosicaoInicioIndicadorPesagem),
    };
    return todas;
}

// Blanks around the name are ignored; a name that matches no entry raises std::invalid_argument,
// so the returned reference is a real entry.
const Chave& chave(const QString& nome) {
    for (const Chave& c : chaves()) {
        if (nome.trimmed().compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return c;
    }
    throw std::invalid_argument(
        QStringLiteral("Parâmetro de balança desconhecido: \"%1\" (use %2).")
            .arg(nome, chavesParametrosBalanca().join(QStringLiteral(", ")))
            .toStdString());
}

[[noreturn]] void linhaInvalida(int numeroLinha, const QString& motivo) {
    throw std::runtime_error(QStringLiteral("Arquivo de captura inválido, linha %1: %2")
                                 .arg(numeroLinha)
                                 .arg(motivo)
                                 .toStdString());
}
} // namespace

QStringList chavesParametrosBalanca() {
    QStringList nomes;
    for (const Chave& c : chaves())
        nomes << QLatin1String(c.nome);
    return nomes;
}

QString valorParametroBalanca(const TParametrizacaoPeriferico& p, const QString& nome) {
    return chave(nome).ler(p);
}

void definirParametroBalanca(TParametrizacaoPeriferico& p, const QString& nome,
                             const QString& valor) {
    chave(nome).gravar(p, valor);
}

QString textoLegivel(const QByteArray& bytes) {
    QString texto;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // '<' is escaped too, so in the result it only opens an escape: bytes 02 31 3C give
        // <02>1<3C>. Tabs and line breaks are also escaped, which keeps the text within one line
        // of a capture.
        if (u >= 0x20 && u < 0x7f && u != '<')
            texto += QLatin1Char(c);
        else
            texto += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return texto;
}

void gravarCaptura(const CapturaBalanca& captura, QIODevice& saida) {
    QByteArray texto;
    texto += "estacao=" + captura.estacao.toUtf8() + '\n';
    texto += "inicio=" + captura.inicio.toString(Qt::ISODateWithMs).toUtf8() + '\n';
    for (const QString& nome : chavesParametrosBalanca())
        texto +=
            nome.toUtf8() + '=' + valorParametroBalanca(captura.parametros, nome).toUtf8() + '\n';
    texto += '\n';
    for (const CapturaBalanca::Trecho& t : captura.trechos) {
        texto += QByteArray::number(t.ms) + '\t' + t.bytes.toHex() + '\t' +
                 textoLegivel(t.bytes).toUtf8() + '\n';
    }
    // write returns -1 on failure; comparing with the full size also catches a partial write.
    if (saida.write(texto) != texto.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a captura: %1")
                                     .arg(saida.errorString())
                                     .toStdString());
}

CapturaBalanca lerCaptura(QIODevice& entrada) {
    CapturaBalanca captura;
    // The record's own defaults would be the station's "no scale"; a capture names them all.
    captura.parametros.Parametrizado = true;
    bool cabecalho = true;
    int numeroLinha = 0;
    while (!entrada.atEnd()) {
        QByteArray linha = entrada.readLine();
        ++numeroLinha;
        if (linha.endsWith('\n'))
            linha.chop(1);
        if (cabecalho) {
            if (linha.isEmpty()) {
                cabecalho = false;
                continue;
            }
            // The split is at the first '=', so a value may itself contain one. A missing '='
            // gives -1 and an empty name gives 0; both are refused.
            const qsizetype igual = linha.indexOf('=');
            if (igual <= 0)
                linhaInvalida(numeroLinha, QStringLiteral("esperado chave=valor"));
            const QString nome = QString::fromUtf8(linha.left(igual));
            const QString valor = QString::fromUtf8(linha.mid(igual + 1));
            if (nome == u"estacao")
                captura.estacao = valor;
            else if (nome == u"inicio")
                captura.inicio = QDateTime::fromString(valor, Qt::ISODateWithMs);
            else {
                // The table's errors name the parameter but not the line, so they are turned into
                // the std::runtime_error that callers expect, with the line added.
                try {
                    definirParametroBalanca(captura.parametros, nome, valor);
                } catch (const std::invalid_argument& e) {
                    linhaInvalida(numeroLinha, QString::fromUtf8(e.what()));
                }
            }
            continue;
        }
        if (linha.isEmpty())
            continue;
        const QList<QByteArray> campos = linha.split('\t');
        bool ok = false;
        const qint64 ms = campos.value(0).toLongLong(&ok);
        const QByteArray hex = campos.value(1);
        // fromHex skips characters that are not hex digits, so the check below encodes the result
        // again and compares: 02zz31 decodes to 02 31, comes back as 0231 and is refused.
        // Upper-case digits are accepted through toLower.
        const QByteArray bytes = QByteArray::fromHex(hex);
        if (!ok || ms < 0 || hex.size() % 2 != 0 || bytes.toHex() != hex.toLower())
            linhaInvalida(numeroLinha,
                          QStringLiteral("esperado milissegundos e bytes em hexadecimal"));
        captura.trechos.push_back({ms, bytes});
    }
    if (cabecalho)
        linhaInvalida(numeroLinha, QStringLiteral("cabeçalho sem fim (falta a linha em branco)"));
    return captura;
}

} // namespace devices
