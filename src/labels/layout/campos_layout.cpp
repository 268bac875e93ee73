/*
 * Turns the fields of a layout into a SELECT over the layout's data statement, and the rows that
 * come back into label text. MontagemRender gathers one expression per printable field along with
 * the values it binds, so comando() is called after the last field and valores() is bound to the
 * statement it returns. The column alias links the two halves: linhasDoArquivo groups columns into
 * lines by it, and textoUnicode reads from it which values are hexadecimal.
 */
#include "labels/layout/campos_layout.h"

#include "library/database_functions.h"
#include "platform/os/trim.h"

#include <cmath>
#include <stdexcept>

namespace labels {

namespace {

const QString kUnicode = QStringLiteral("UNICODE");
// Decimal comma and thousands point, as the plant's labels print numbers.
const QString kNls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");

QString identificador(const QString& nome) {
    QString citado = nome;
    // Doubling an inner quote keeps the name one identifier: a"b becomes "a""b".
    citado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + citado + u'"';
}

QString textoOrdem(double ordem) {
    return QString::number(ordem, 'g', 15);
}

} // namespace

MontagemRender::MontagemRender(std::vector<ColunaDados> colunas)
    : colunas_(std::move(colunas)) {}

QString MontagemRender::vincular(const db::Variant& valor) {
    // Numbered by the values held so far, so no two share a name: the first is campo_layout_1 and
    // goes into the text as :campo_layout_1.
    const QString nome = QStringLiteral("campo_layout_%1").arg(valores_.size() + 1);
    valores_.emplace_back(nome, valor);
    return u':' + nome;
}

const ColunaDados& MontagemRender::coluna(const QString& conteudo) const {
    // Layouts name their columns as the suite's database reported them (in capitals);
    // this database reports an unquoted name in lower case, so an exact name wins and
    // otherwise the letter case is ignored.
    for (const ColunaDados& c : colunas_) {
        if (c.nome == conteudo)
            return c;
    }
    for (const ColunaDados& c : colunas_) {
        if (c.nome.compare(conteudo, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw std::runtime_error(
        QStringLiteral("O campo %1 não é retornado pelo comando SQL do layout.")
            .arg(conteudo)
            .toStdString());
}

// Types "U" and "V" print a column of the data; any other type prints conteudo itself. In every
// branch trimming wins over the fixed width, and a field with neither keeps its value unpadded.
std::optional<QString> MontagemRender::MontarCampoLayout(const CampoLayout& campo) {
    const bool unicode = campo.tipo == u"U";
    const bool dado = unicode || campo.tipo == u"V";
    const bool aparar = campo.eliminaEspacoVazio;
    // Called only where the text uses the width, because each call registers one more parameter to
    // bind. A width of 8.9 is cut to 8, and a null one stays null.
    auto largura = [this, &campo] {
        db::Variant w;
        if (!campo.tamanho.isNull())
            w = db::Variant(qint64(std::trunc(campo.tamanho.toFloat())));
        return QStringLiteral("CAST(%1 AS integer)").arg(vincular(w));
    };
    auto formato = [this, &campo] {
        return QStringLiteral("CAST(%1 AS text)")
            .arg(vincular(campo.formato.isNull() ? db::Variant() : campo.formato.toString()));
    };

    QString expressao;
    if (!dado) {
        const QString k = QStringLiteral("CAST(%1 AS text)").arg(vincular(campo.conteudo));
        if (aparar)
            expressao = QStringLiteral("TRIM(%1)").arg(k);
        else if (campo.fixo)
            expressao = QStringLiteral("RPAD(%1, %2)").arg(k, largura());
        else
            expressao = k;
    } else {
        const ColunaDados& c = coluna(campo.conteudo);
        const QString id = identificador(c.nome);
        switch (c.tipo) {
        case db::ColumnType::Number: {
            // The three texts go in through a single arg() call, so a "%2" inside a column name is
            // not taken for a place marker.
            const QString valor = QStringLiteral("TO_CHAR(%1, %2, %3)").arg(id, formato(), kNls);
            // Numeric masks can leave blanks in front, so a fixed width trims first and then fills
            // on the right: " 12,5" at width 6 becomes "12,5" and two blanks.
            if (aparar)
                expressao = QStringLiteral("TRIM(%1)").arg(valor);
            else if (campo.fixo)
                expressao = QStringLiteral("RPAD(TRIM(%1), %2)").arg(valor, largura());
            else
                expressao = valor;
            break;
        }
        case db::ColumnType::Date:
        case db::ColumnType::DateTime: {
            const QString instante = c.tipo == db::ColumnType::Date
                                         ? QStringLiteral("CAST(%1 AS timestamp)").arg(id)
                                         : id;
            const QString valor = QStringLiteral("TO_CHAR(%1, %2)").arg(instante, formato());
            if (aparar)
                expressao = QStringLiteral("TRIM(%1)").arg(valor);
            else if (campo.fixo)
                expressao = QStringLiteral("RPAD(%1, %2)").arg(valor, largura());
            else
                expressao = valor;
            break;
        }
        case db::ColumnType::Text:
            // Text takes no mask. RPAD also cuts: "ABCDEF" at width 4 gives "ABCD".
            if (aparar)
                expressao = QStringLiteral("TRIM(%1)").arg(id);
            else if (campo.fixo)
                expressao = QStringLiteral("RPAD(%1, %2)").arg(id, largura());
            else
                expressao = id;
            break;
        // Leaves before anything is bound or appended, so the skipped field changes neither the
        // statement nor unicode_.
        case db::ColumnType::Other:
            return std::nullopt;
        }
    }
    if (unicode)
        unicode_ = true;
    // Order 10 gives "X10", or "X10UNICODE" for a "U" field. Fields of equal order get the same
    // alias and with it the same line key.
    expressao += QStringLiteral(" AS ") + identificador(u'X' + textoOrdem(campo.ordemRegistro) +
                                                        (unicode ? kUnicode : QString()));
    expressoes_.append(expressao);
    return expressao;
}

QString MontagemRender::comando(const QString& sqlDados) const {
    // The alias and the line break keep a data statement that ends in a comment, and the
    // server wants every subquery named.
    const QString dados =
        QStringLiteral("   FROM (") + sqlDados + QStringLiteral("\n) dados_layout");
    // With no printable field the statement still gives one null column for each data row, so an
    // empty result means that the data had no rows.
    if (expressoes_.isEmpty())
        return QStringLiteral("SELECT NULL LINHA") + dados;
    return QStringLiteral("SELECT ") + expressoes_.join(QStringLiteral(",\n")) + u'\n' + dados;
}

QString chaveLinha(const QString& nomeColuna) {
    const qsizetype sublinhado = nomeColuna.indexOf(u'_');
    return sublinhado < 0 ? nomeColuna : nomeColuna.left(sublinhado);
}

// A row of X10 = "AB ", X10_1 = "CD" and X20 = "EF" gives "AB CD" and "EF": the joined line is
// trimmed, not each value, so blanks between fields survive. Only neighbours are joined; a key
// that returns after another one starts a new line.
QStringList linhasDoArquivo(const std::vector<LinhaEtiqueta>& linhas) {
    QStringList arquivo;
    for (const LinhaEtiqueta& linha : linhas) {
        QString chave;
        QString atual;
        bool primeira = true;
        for (const auto& [nome, valor] : linha) {
            const QString k = chaveLinha(nome);
            // primeira keeps the empty starting key from closing a line that never began.
            if (!primeira && k != chave) {
                arquivo.append(platform::trim(atual));
                atual.clear();
            }
            chave = k;
            atual += valor;
            primeira = false;
        }
        if (!primeira)
            arquivo.append(platform::trim(atual));
    }
    return arquivo;
}

// Nothing is put between values or rows and nothing is trimmed, so the only line breaks are those
// the values carry.
QString textoUnicode(const std::vector<LinhaEtiqueta>& linhas) {
    QString texto;
    for (const LinhaEtiqueta& linha : linhas) {
        for (const auto& [nome, valor] : linha)
            texto += nome.contains(kUnicode, Qt::CaseInsensitive)
                         ? library::HexParaTexto(valor.toLatin1())
                         : valor;
    }
    return texto;
}

} // namespace labels
