/* Starts a command and prints how many milliseconds pass until the X server maps a top-level
 * window whose title contains a given text (the window appears), and until the program first draws
 * into it (its content appears; seen through the DAMAGE extension).
 *
 * Usage: xwaitmap TITLE-PART TIMEOUT-MS COMMAND [ARGS...]
 * Prints the milliseconds to the map, or "timeout"; on the second line the pid of the command, which
 * keeps running with its output going to /dev/null; on the third the milliseconds to the first
 * drawing, or "timeout". */
#define _POSIX_C_SOURCE 200809L
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int title_contains(xcb_connection_t *c, xcb_window_t w, const char *part) {
    static xcb_atom_t net_wm_name, utf8;
    if (!net_wm_name) {
        xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), NULL);
        xcb_intern_atom_reply_t *b = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "UTF8_STRING"), NULL);
        net_wm_name = a ? a->atom : XCB_ATOM_WM_NAME;
        utf8 = b ? b->atom : XCB_ATOM_STRING;
        free(a);
        free(b);
    }
    const xcb_atom_t names[2] = {net_wm_name, XCB_ATOM_WM_NAME};
    const xcb_atom_t types[2] = {utf8, XCB_ATOM_STRING};
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, names[i], types[i], 0, 1024), NULL);
        if (!r)
            continue;
        int len = xcb_get_property_value_length(r);
        char *text = malloc((size_t)len + 1);
        memcpy(text, xcb_get_property_value(r), (size_t)len);
        text[len] = 0;
        int found = strstr(text, part) != NULL;
        free(text);
        free(r);
        if (found)
            return 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: xwaitmap TITLE-PART TIMEOUT-MS COMMAND [ARGS...]\n");
        return 2;
    }
    const char *part = argv[1];
    const double timeout = atof(argv[2]);
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "xwaitmap: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        fprintf(stderr, "xwaitmap: the X server has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    signal(SIGCHLD, SIG_IGN);
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        /* The program outlives this one: it must not hold the caller's output open. */
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    /* Every new top-level window is watched from its creation on, so no drawing is missed between
     * the map and the moment this program would learn the window's title. */
    xcb_window_t shown = XCB_NONE;
    double mapped = -1, drawn = -1;
    struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t *e;
        while ((e = xcb_poll_for_event(c))) {
            const uint8_t type = e->response_type & 0x7f;
            const double at = now_ms();
            if (type == XCB_CREATE_NOTIFY) {
                xcb_create_notify_event_t *created = (xcb_create_notify_event_t *)e;
                if (created->parent == root)
                    xcb_damage_create(c, xcb_generate_id(c), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_MAP_NOTIFY && mapped < 0) {
                xcb_window_t w = ((xcb_map_notify_event_t *)e)->window;
                if (title_contains(c, w, part)) {
                    mapped = at - start;
                    shown = w;
                }
            } else if (type == damageNotify && shown != XCB_NONE && drawn < 0 &&
                       ((xcb_damage_notify_event_t *)e)->drawable == shown) {
                drawn = at - start;
            }
            free(e);
            if (mapped >= 0 && drawn >= 0) {
                printf("%.1f\n%d\n%.1f\n", mapped, (int)pid, drawn);
                return 0;
            }
        }
        const double left = timeout - (now_ms() - start);
        if (left <= 0 || xcb_connection_has_error(c))
            break;
        poll(&p, 1, (int)left + 1);
    }
    if (mapped >= 0)
        printf("%.1f\n%d\ntimeout\n", mapped, (int)pid);
    else
        printf("timeout\n%d\ntimeout\n", (int)pid);
    return 1;
}
