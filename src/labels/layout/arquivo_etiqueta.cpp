/*
 * Finds a place for a label file: first a directory that belongs to the user alone, then a name in
 * it that is not taken. The name is only tested here, not reserved, so whoever creates the file
 * must still refuse one that has appeared in between.
 */
#include "labels/layout/arquivo_etiqueta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace labels {

namespace {

[[noreturn]] void falhar(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

// Box numbers are digits (or "ISENTO"); anything else must not change where the file goes.
QString nomeSeguro(const QString& numeroCaixa) {
    QString nome = numeroCaixa;
    for (QChar& c : nome) {
        const char16_t u = c.unicode();
        const bool permitido = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                               (u >= u'a' && u <= u'z') || u == u'-' || u == u'_';
        // Replaced one for one, so the length stays: "../7" becomes "___7".
        if (!permitido)
            c = u'_';
    }
    return nome;
}

} // namespace

void prepararPastaPrivada(const QString& pasta) {
    // The trailing slash goes because lstat on "pasta/" would follow a symbolic link, and the test
    // below has to see the link itself.
    const QByteArray caminho = QFile::encodeName(pasta.endsWith(u'/') ? pasta.chopped(1) : pasta);
    struct stat st {};
    // A directory that already exists is accepted at first, then lstat shows what is really there.
    // A link or another user's directory fails; the user's own with wider rights, such as 0755, is
    // narrowed to 0700.
    if ((::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST) ||
        ::lstat(caminho.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() ||
        ((st.st_mode & 077) != 0 && ::chmod(caminho.constData(), 0700) != 0))
        falhar(QStringLiteral("A pasta temporária de etiquetas \"%1\" não pôde ser criada ou "
                              "pertence a outro usuário.")
                   .arg(pasta));
}

QString pastaArquivosEtiqueta() {
    QString temporaria = QDir::tempPath();
    if (temporaria.isEmpty() || !QFileInfo(temporaria).isDir())
        temporaria = QStringLiteral("/tmp");
    const QString pasta =
        QDir(temporaria).filePath(QStringLiteral("NORVA-") + QString::number(::geteuid())) + u'/';
    prepararPastaPrivada(pasta);
    return pasta;
}

QString nomeArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa,
                            const std::function<QDateTime()>& agora) {
    const QString base =
        QDir(pasta).filePath(QStringLiteral("etiqueta_") + nomeSeguro(numeroCaixa));
    if (!QFileInfo::exists(base))
        return base;
    for (int tentativa = 0; tentativa < 11; ++tentativa) {
        const QString nome = base + agora().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        if (!QFileInfo::exists(nome))
            return nome;
    }
    falhar(QStringLiteral("Não há nome livre para o arquivo temporário da etiqueta \"%1\".")
               .arg(base));
}

} // namespace labels
