/*
 * Turns key presses into window-system events that reach the window holding the keyboard, as an
 * X11 session would deliver them. pulsarTecla, soltarTecla, tecla, mantenerTecla and teclearTexto
 * all go through enviar. enviar picks the target with conTeclado, stamps the event with the shared
 * clock gHora and has it handled before returning. The clock only moves forward, by fixed gaps, so
 * keys keep realistic spacing across every call in the run. When no window is active, conTeclado
 * falls back on historia, the windows that had the keyboard, which enviar brings up to date on
 * each event.
 */
#include "support/Teclear.h"

#include <QPointer>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace pi::test {

namespace {

// The X server's clock, in milliseconds: far from the times the toolkit's own test keys carry.
ulong gHora = 50'000'000;
constexpr ulong kPulsada = 80;    // a key pressed and released
constexpr ulong kEntre = 40;      // from a release to the next press
constexpr ulong kRetardo = 660;   // X's repeat delay
constexpr ulong kIntervalo = 40;  // and its rate, 25 a second

// The key's scan code, as X11 numbers a PC keyboard's keys (a Spanish layout's characters by
// the key that gives them).
quint32 escaneo(int k) {
    // The character's place in one keyboard row, added to that row's first code; 0 when the row
    // lacks it.
    const auto fila = [k](std::string_view letras, quint32 primera) -> quint32 {
        const size_t i = letras.find(char(k));
        return i == std::string_view::npos ? 0 : primera + quint32(i);
    };
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        // A letter is in one row only, so the other two terms are 0 and the sum is its code: 'E'
        // is place 2 of the top row, 24 + 2 = 26.
        if (quint32 c = fila("QWERTYUIOP", 24) + fila("ASDFGHJKL", 38) + fila("ZXCVBNM", 52))
            return c;
    }
    if (k >= Qt::Key_1 && k <= Qt::Key_9) return 10 + quint32(k - Qt::Key_1);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F10) return 67 + quint32(k - Qt::Key_F1);
    static const std::pair<int, quint32> kCodigos[] = {
        {Qt::Key_Escape, 9},       {Qt::Key_0, 19},          {Qt::Key_At, 11},
        {Qt::Key_NumberSign, 12},  {Qt::Key_Apostrophe, 20}, {Qt::Key_Backspace, 22},
        {Qt::Key_Tab, 23},         {Qt::Key_Backtab, 23},    {0x20AC, 26},  // €: AltGr+E
        {Qt::Key_BracketLeft, 34}, {Qt::Key_Plus, 35},       {Qt::Key_Return, 36},
        {Qt::Key_Control, 37},     {Qt::Key_Ntilde, 47},     {Qt::Key_BraceLeft, 48},
        {Qt::Key_Shift, 50},       {Qt::Key_Comma, 59},      {Qt::Key_Period, 60},
        {Qt::Key_Minus, 61},       {Qt::Key_Alt, 64},        {Qt::Key_Space, 65},
        {Qt::Key_F11, 95},         {Qt::Key_F12, 96},        {Qt::Key_Enter, 104},
        {Qt::Key_Slash, 106},      {Qt::Key_AltGr, 108},     {Qt::Key_Home, 110},
        {Qt::Key_Up, 111},         {Qt::Key_PageUp, 112},    {Qt::Key_Left, 113},
        {Qt::Key_Right, 114},      {Qt::Key_End, 115},       {Qt::Key_Down, 116},
        {Qt::Key_PageDown, 117},   {Qt::Key_Insert, 118},    {Qt::Key_Delete, 119},
        {Qt::Key_Menu, 135},
    };
    // The table is searched before decomposing, so Ñ, which decomposes, keeps its own key, 47,
    // rather than N's.
    for (const auto& [tecla, codigo] : kCodigos)
        if (tecla == k) return codigo;
    // A letter with an accent: the letter's key, after the accent's.
    if (k >= 0xC0 && k <= 0xFF && !QChar(char16_t(k)).decomposition().isEmpty())
        return escaneo(QChar(char16_t(k)).decomposition().front().toUpper().unicode());
    // Anything left gets 200 plus the bits of its value under 0x37, a code from 200 to 255, above
    // every listed one.
    return 200 + quint32(k & 0x37);  // some key of its own
}

// What the key types.
QString textoDe(Qt::Key k, Qt::KeyboardModifiers m) {
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("\r");
        case Qt::Key_Escape:
            return QStringLiteral("\x1b");
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QStringLiteral("\t");
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Delete:
            return QStringLiteral("\x7f");
        default:
            break;
    }
    // Ctrl with a letter types its control character: Ctrl+C gives 'C' - 'A' + 1, that is 3.
    if (k >= Qt::Key_A && k <= Qt::Key_Z && (m & Qt::ControlModifier))
        return QString(QChar(char16_t(k - Qt::Key_A + 1)));
    if (k < Qt::Key_Space || k > 0xFF) return {};
    const auto c = QChar(char16_t(k));
    // A letter key carries its capital, so without Shift it is lowered: Key_A types "a" and
    // Key_Ntilde types "ñ".
    return QString(m & Qt::ShiftModifier ? c : c.toLower());
}

// The windows that had the keyboard, the last one last.
std::vector<QPointer<QWidget>>& historia() {
    static std::vector<QPointer<QWidget>> ventanas;
    return ventanas;
}

void anotar(QWidget* ventana) {
    auto& h = historia();
    // Drops destroyed windows and any earlier entry of this one, so each window is listed once, at
    // its latest use.
    std::erase_if(h, [ventana](const QPointer<QWidget>& v) { return !v || v == ventana; });
    h.emplace_back(ventana);
}

QWidget* conTeclado() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* ventana = QApplication::activeModalWidget();
    if (!ventana) ventana = QApplication::activeWindow();
    if (!ventana) {
        // The last that had it and is still shown, or the one a closed dialog belonged to.
        for (auto v = historia().rbegin(); v != historia().rend() && !ventana; ++v) {
            if (!*v) continue;
            if ((*v)->isVisible())
                ventana = *v;
            else if (QWidget* dueno = (*v)->parentWidget(); dueno && dueno->window()->isVisible())
                ventana = dueno->window();
        }
        if (!ventana) return nullptr;
        QApplication::setActiveWindow(ventana);
    }
    // A widget inside a window is replaced by its top-level window, the one holding the native
    // handle.
    ventana = ventana->window();
    anotar(ventana);
    return ventana;
}

void enviar(QEvent::Type tipo, int k, Qt::KeyboardModifiers m, const QString& texto,
            bool repetida = false) {
    // Recorded before choosing, so a window activated since the last key becomes the latest in the
    // history.
    if (QWidget* w = QApplication::activeWindow()) anotar(w->window());
    QWidget* ventana = conTeclado();
    if (ventana && ventana->windowHandle()) {
        QWindowSystemInterface::handleExtendedKeyEvent(ventana->windowHandle(), gHora, tipo, k, m,
                                                       escaneo(k), 0, 0, texto, repetida);
        // Flushing delivers the event now; processEvents then runs whatever its handling posted,
        // even when the key found no window.
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    QApplication::processEvents();
}

// The modifiers' keys, each pressed with the state before it as X11 reports it.
constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModificadores[] = {
    {Qt::ShiftModifier, Qt::Key_Shift},
    {Qt::ControlModifier, Qt::Key_Control},
    {Qt::AltModifier, Qt::Key_Alt},
    {Qt::GroupSwitchModifier, Qt::Key_AltGr},
};

void pulsarModificadores(Qt::KeyboardModifiers m) {
    // Each modifier's press carries only the modifiers already down: Shift+Ctrl sends Shift with
    // none, then Ctrl with Shift.
    Qt::KeyboardModifiers antes;
    for (const auto& [modificador, k] : kModificadores) {
        if (!(m & modificador)) continue;
        enviar(QEvent::KeyPress, k, antes, {});
        antes |= modificador;
        gHora += 10;
    }
}

void soltarModificadores(Qt::KeyboardModifiers m) {
    // Reverse order, each release still carrying itself: Shift+Ctrl releases Ctrl with both, then
    // Shift with Shift alone.
    for (auto it = std::rbegin(kModificadores); it != std::rend(kModificadores); ++it) {
        if (!(m & it->first)) continue;
        gHora += 10;
        enviar(QEvent::KeyRelease, it->second, m, {});
        m &= ~it->first;
    }
}

QString texto(Qt::Key k, Qt::KeyboardModifiers m, const QString& dado) {
    // A null text asks for the key's own; an empty, non-null one types nothing.
    return dado.isNull() ? textoDe(k, m) : dado;
}

}  // namespace

void pulsarTecla(Qt::Key k, Qt::KeyboardModifiers m, const QString& t) {
    gHora += kEntre;
    pulsarModificadores(m);
    enviar(QEvent::KeyPress, k, m, texto(k, m, t));
}

void soltarTecla(Qt::Key k, Qt::KeyboardModifiers m, const QString& t) {
    gHora += kPulsada;
    enviar(QEvent::KeyRelease, k, m, texto(k, m, t));
    soltarModificadores(m);
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m, const QString& t) {
    pulsarTecla(k, m, t);
    soltarTecla(k, m, t);
}

void mantenerTecla(Qt::Key k, int repeticiones, Repeticion como, Qt::KeyboardModifiers m,
                   const QString& t) {
    const QString escrito = texto(k, m, t);
    const bool marcada = como == Repeticion::Marcada;
    pulsarTecla(k, m, escrito);
    gHora += kRetardo;
    // A repeat's release and press share one time: with 2 repeats and the press at T they come at
    // T+660 and T+700, and the final release at T+820.
    for (int i = 0; i < repeticiones; ++i, gHora += kIntervalo) {
        enviar(QEvent::KeyRelease, k, m, escrito, marcada);
        enviar(QEvent::KeyPress, k, m, escrito, marcada);
    }
    soltarTecla(k, m, escrito);
}

void teclearTexto(const QString& texto) {
    for (QChar c : texto) {
        // X11 names the key by the character it gives.
        Qt::Key k = Qt::Key(c.toUpper().unicode());
        if (c == u'\t') k = Qt::Key_Tab;
        if (c == u'\r' || c == u'\n') k = Qt::Key_Return;
        if (c == u'\b') k = Qt::Key_Backspace;
        tecla(k, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
              c.isPrint() ? QString(c) : QString());
    }
}

}  // namespace pi::test
