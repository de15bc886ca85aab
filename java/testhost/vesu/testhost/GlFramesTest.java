package vesu.testhost;

import com.kavro.vesutarvok.TarvokWexa;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.vesu.engine.VesuActivity;
import org.vesu.engine.VesuNative;

/**
 * Drives libvesutarvok as a phone's host does, on a renderer thread of its
 * own with a GL ES 2 context current (EglSurface), reads each kept frame back
 * and compares it with the desktop program's software frame of the same
 * input: every channel within 8 on at least 99 % of the pixels, none off by
 * more than 64 but where a hard edge lies a pixel over (see compare). Each pair is written side by side (JVM left, desktop right)
 * to the output folder. Prints one line per check; exits 1 when any fails.
 *
 * Modes (the first argument), each its own process:
 *   product      the product library, its assets read from a package zip:
 *                the title card, the cover, the cover mid-curl after the
 *                context was lost and made anew; frames come 0.3 s apart, so
 *                each advances the engine's cap of 0.25 s
 *   curl         the test build at 1/60 s a frame: the cover curled by a drag,
 *                the context lost while the finger holds the page, and the
 *                next frames
 *   photo-pick   the test build on the dedication page: a photo picked
 *                through the host's picker is stored in the data folder
 *   photo-shown  a new process on the same data folder: the stored photo
 *                shows on the dedication page
 *
 * System properties: vesu.library, vesu.egl (the EGL helper library),
 * vesu.desktop (the desktop program), vesu.out (pictures and scripts),
 * vesu.package (product) or vesu.assets (the test build), vesu.data (the
 * photo modes' shared data folder), vesu.picture (the photo to pick).
 */
public final class GlFramesTest {
    static final int WIDTH = 1366;
    static final int HEIGHT = 768;
    static final int CLOSE_CHANNEL = 8;
    static final int FAR_CHANNEL = 64;
    static final double MOST = 0.99;
    /** The scene list's values of the scenes the photo modes open after the splash. */
    static final int DEDICATION_PAGE = 2;
    /** How far apart the product mode's frames come: past the engine's cap on a frame's step. */
    static final long PRODUCT_FRAME_GAP_MS = 300;
    static final double CAPPED_STEP = 0.25;

    private static int failures = 0;
    private static final Path out = Paths.get(System.getProperty("vesu.out"));

    static void check(boolean ok, String what) {
        System.out.println((ok ? "PASS: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "";
        Files.createDirectories(out);
        System.load(System.getProperty("vesu.egl"));
        System.load(System.getProperty("vesu.library"));
        Thread renderer = new Thread(() -> {
            try {
                run(mode);
            } catch (Throwable thrown) {
                thrown.printStackTrace();
                check(false, "no exception on the renderer thread (" + thrown + ")");
            }
        }, "renderer");
        renderer.start();
        renderer.join();
        System.out.println(failures == 0 ? "GlFramesTest: all checks passed" : "GlFramesTest: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void run(String mode) throws Exception {
        switch (mode) {
            case "product": runProduct(); break;
            case "curl": runCurl(); break;
            case "page1": runPage1(); break;
            case "photo-pick": runPhotoPick(); break;
            case "photo-shown": runPhotoShown(); break;
            default: check(false, "a known mode (not '" + mode + "')");
        }
    }

    // ---- the modes -----------------------------------------------------------------------------------------

    /** The cover's corner dragged half over, as a reader's finger does. */
    private static final float[][] COVER_DRAG = {
        {1340, 738}, {1200, 700}, {1000, 640}, {820, 568}, {700, 530}, {600, 500}};

    /** A reader who has opened the book before: the cover turns by its corner at once. */
    private static final String RETURNING_READER = "{\"FirstTime\": false}";

    private static Path dataFolder(String name, String settings) throws IOException {
        Path folder = freshFolder(name);
        Files.write(folder.resolve("settings.json"), settings.getBytes(StandardCharsets.UTF_8));
        return folder;
    }

    private static void runProduct() throws Exception {
        Path data = dataFolder("product-data", RETURNING_READER);
        new TarvokWexa().onCreate(System.getProperty("vesu.package"), data.toString());
        FramePlan plan = new FramePlan(CAPPED_STEP)
            .capture(2, "product-title-card")     // 0.75 s into the splash
            .capture(22, "product-cover")         // the cover, 2.5 s after the hand-over
            .loseContextBefore(23)
            .drag(24, COVER_DRAG)
            .capture(30, "product-cover-curl-new-context");
        Map<String, byte[]> frames = playInJvm(plan, PRODUCT_FRAME_GAP_MS);
        compareWithDesktop(plan, frames, "product", List.of("--frame-seconds", String.valueOf(CAPPED_STEP)),
                           dataFolder("product-desktop-data", RETURNING_READER));
        check(new String(Files.readAllBytes(data.resolve("settings.json")), StandardCharsets.UTF_8).contains("\"page1\""),
              "the product library keeps its settings in the data folder the activity named");
    }

    private static void runCurl() throws Exception {
        startTestBuild(dataFolder("curl-data", RETURNING_READER), 0);
        FramePlan plan = new FramePlan(1.0 / 60).touch(360, "begin", 1340, 738);
        for (int i = 1; i < COVER_DRAG.length; ++i) plan.touch(360 + 6 * i, "move", COVER_DRAG[i][0], COVER_DRAG[i][1]);
        plan.capture(380, "curl-cover-corner")
            .capture(400, "curl-cover-half")
            .loseContextBefore(402)
            .capture(403, "curl-cover-half-new-context")
            .touch(410, "move", 450, 450)
            .capture(414, "curl-cover-further-new-context");
        Map<String, byte[]> frames = playInJvm(plan, 0);
        check(BookProbe.hasRenderer(), "the renderer came through the lost context");
        compareWithDesktop(plan, frames, "curl", List.of(), dataFolder("curl-desktop-data", RETURNING_READER));
    }

    /**
     * Page1 turns by its corner once its narration has ended. The desktop times
     * the narration by the book's clock (--book-clock): it ends in the first
     * frame whose clock has run the narration's length since the frame it
     * started in. The host reports the end just before that frame, as a phone's
     * player reports it between frames.
     */
    private static void runPage1() throws Exception {
        String settings = "{\"FirstTime\": false, \"ReadAlong\": false, \"ManualFlipPage\": true}";
        startTestBuild(dataFolder("page1-data", settings), PAGE_1);
        TarvokWexa.takeCalls();
        FramePlan none = new FramePlan(1.0 / 60);
        int started = -1;
        String narration = null;
        for (int frame = 0; frame < MAX_PAGE1_FRAMES && started < 0; ++frame) {
            playInJvm(none, 0, frame, frame + 1);
            for (String call : TarvokWexa.takeCalls())
                if (call.startsWith("playMedia(") && narration == null) {
                    started = frame;
                    narration = call.substring("playMedia(".length(), call.indexOf(", "));
                }
        }
        check(started > 0, "Page1 starts its narration (frame " + started + ", " + narration + ")");
        if (started <= 0) return;
        double length = BookProbe.narrationSeconds(narration);
        check(length > 0, "the narration's length is known (" + length + " s)");
        int ended = narrationEnd(started, length);
        int turn = ended + 150;  // the chime, the stars and the corner settled
        FramePlan plan = new FramePlan(1.0 / 60).touch(turn, "begin", 1340, 738);
        for (int i = 1; i < COVER_DRAG.length; ++i) plan.touch(turn + 6 * i, "move", COVER_DRAG[i][0], COVER_DRAG[i][1]);
        plan.capture(turn + 40, "page1-mid-curl");
        playInJvm(plan, 0, started + 1, ended);
        new com.kavro.vesutarvok.ZvMediaPlayer().onCompletionCallback();
        Map<String, byte[]> frames = playInJvm(plan, 0, ended, plan.frames);
        compareWithDesktop(plan, frames, "page1", List.of("--scene", "Page1", "--book-clock"),
                           dataFolder("page1-desktop-data", settings));
    }

    private static final int PAGE_1 = 3;
    private static final int MAX_PAGE1_FRAMES = 60 * 60;

    /**
     * The frame in which the desktop's book clock ends a narration of `length`
     * seconds that started in frame `started`: its clock is the sum of each
     * frame's step (a float) as a double, counted once a frame from the next one.
     */
    static int narrationEnd(int started, double length) {
        final double step = (double) (float) (1.0 / 60);
        double clock = 0;
        for (int k = 0; k < started; ++k) clock += step;
        double last = clock, position = 0;
        for (int k = started + 1;; ++k) {
            clock += step;  // the clock at the start of frame k
            position += clock - last;
            last = clock;
            if (position >= length) return k;
        }
    }

    private static void runPhotoPick() throws Exception {
        Path data = Paths.get(System.getProperty("vesu.data"));
        removeFolder(data);
        Files.createDirectories(data);
        startTestBuild(data, DEDICATION_PAGE);
        FramePlan plan = new FramePlan(1.0 / 60).touch(300, "begin", 453, 368).touch(303, "end", 453, 368);
        plan.frames = 304;
        playInJvm(plan, 0);
        check(VesuActivity.takePickerCalls().contains("openImage()"), "a touch on the photo frame opens the host's picker");
        VesuActivity.setImagePath(System.getProperty("vesu.picture"));
        new TarvokWexa().informNative();
        FramePlan after = new FramePlan(1.0 / 60).capture(90, "photo-picked");
        Map<String, byte[]> frames = playInJvm(after, 0);
        check(VesuActivity.takePickerCalls().contains("getImageString()"), "the next poll takes the picture");
        Path stored = data.resolve("profile_pic.png");
        BufferedImage photo = Files.isRegularFile(stored) ? ImageIO.read(stored.toFile()) : null;
        check(photo != null, "the photo is stored in the data folder as a PNG (" + stored + ")");
        check(BookProbe.hasRenderer(), "it was drawn by the GL ES renderer");
        writePicture(out.resolve("jvm-photo-picked.png"), frames.get("photo-picked"), WIDTH, HEIGHT);
    }

    private static void runPhotoShown() throws Exception {
        Path data = Paths.get(System.getProperty("vesu.data"));
        check(Files.isRegularFile(data.resolve("profile_pic.png")), "the photo picked in the last process is on disk");
        Path desktopData = freshFolder("photo-desktop-data");
        try (Stream<Path> files = Files.list(data)) {
            for (Path file : files.collect(Collectors.toList()))
                if (Files.isRegularFile(file)) Files.copy(file, desktopData.resolve(file.getFileName()));
        }
        startTestBuild(data, DEDICATION_PAGE);
        FramePlan plan = new FramePlan(1.0 / 60).capture(330, "photo-shown-again");
        Map<String, byte[]> frames = playInJvm(plan, 0);
        compareWithDesktop(plan, frames, "photo", List.of("--scene", "Page0"), desktopData);
    }

    // ---- driving the library -------------------------------------------------------------------------------

    private static EglSurface surface;

    /** The JNI test build: its folders, 1/60 s frames, and the scene the splash hands over to (0: the cover). */
    private static void startTestBuild(Path data, int sceneAfterSplash) {
        BookProbe.useFolders(System.getProperty("vesu.assets"), data.toString());
        BookProbe.useFixedFrameStep(1.0 / 60);
        if (sceneAfterSplash != 0) BookProbe.openAfterSplash(sceneAfterSplash);
    }

    /**
     * Plays the plan's frames (the first call makes the surface and calls the
     * start-up entry); returns the kept frames by name, RGBA rows top-down.
     * `gapMs` > 0: each frame comes that long after the one before.
     */
    private static Map<String, byte[]> playInJvm(FramePlan plan, long gapMs) throws InterruptedException {
        return playInJvm(plan, gapMs, 0, plan.frames);
    }

    /** The same for the plan's frames `from` to `to` (not included) only. */
    private static Map<String, byte[]> playInJvm(FramePlan plan, long gapMs, int from, int to)
        throws InterruptedException {
        Map<String, byte[]> kept = new LinkedHashMap<>();
        if (surface == null) {
            surface = EglSurface.open(WIDTH, HEIGHT);
            check(surface != null, "the EGL pbuffer context is made on the renderer thread");
            if (surface == null) return kept;
            VesuNative.nativeInit(WIDTH, HEIGHT);
        }
        for (int frame = from; frame < to; ++frame) {
            if (plan.contextLosses.contains(frame)) {
                surface.close();
                surface = EglSurface.open(WIDTH, HEIGHT);
                check(surface != null, "a new context is made after the old one was destroyed");
                if (surface == null) return kept;
                VesuNative.nativeInit(WIDTH, HEIGHT);
            }
            for (FramePlan.Touch touch : plan.touches.getOrDefault(frame, List.of())) deliver(touch);
            if (gapMs > 0) Thread.sleep(gapMs);
            VesuNative.nativeRender();
            String name = plan.captures.get(frame);
            if (name != null) kept.put(name, surface.read());
        }
        return kept;
    }

    private static void deliver(FramePlan.Touch touch) {
        switch (touch.phase) {
            case "begin": VesuNative.nativeTouchesBegin(0, touch.x, touch.y); break;
            case "end": VesuNative.nativeTouchesEnd(0, touch.x, touch.y); break;
            default: VesuNative.nativeTouchesMove(new int[] {0}, new float[] {touch.x}, new float[] {touch.y});
        }
    }

    // ---- the desktop's frames and the comparison ------------------------------------------------------------

    private static void compareWithDesktop(FramePlan plan, Map<String, byte[]> jvmFrames, String run,
                                           List<String> extraFlags, Path desktopData) throws Exception {
        Path script = out.resolve(run + ".script");
        Files.write(script, plan.desktopScript().getBytes(StandardCharsets.UTF_8));
        List<String> command = new ArrayList<>(List.of(System.getProperty("vesu.desktop"), "--headless", "--size",
            WIDTH + "x" + HEIGHT, "--frames", String.valueOf(plan.frames), "--script", script.toString(),
            "--data-dir", desktopData.toString()));
        command.addAll(extraFlags);
        ProcessBuilder builder = new ProcessBuilder(command).directory(out.toFile())
            .redirectErrorStream(true).redirectOutput(out.resolve(run + "-desktop.log").toFile());
        builder.environment().put("SDL_AUDIODRIVER", "dummy");
        int status = builder.start().waitFor();
        check(status == 0, "the desktop program ran the same input (" + run + ", status " + status + ")");
        for (Map.Entry<String, byte[]> frame : jvmFrames.entrySet()) {
            String name = frame.getKey();
            File desktopFile = out.resolve("desktop-" + name + ".png").toFile();
            BufferedImage desktop = desktopFile.isFile() ? ImageIO.read(desktopFile) : null;
            check(frame.getValue() != null, name + ": the JVM frame was read back");
            check(desktop != null, name + ": the desktop wrote its frame");
            if (frame.getValue() == null || desktop == null) continue;
            writePicture(out.resolve("jvm-" + name + ".png"), frame.getValue(), WIDTH, HEIGHT);
            compare(name, frame.getValue(), desktop);
        }
    }

    /** The largest difference of red, green and blue between the JVM's pixel (x, y) and the desktop's (dx, dy). */
    private static int difference(byte[] jvm, BufferedImage desktop, int x, int y, int dx, int dy) {
        int rgb = desktop.getRGB(dx, dy), at = (y * WIDTH + x) * 4, off = 0;
        for (int c = 0; c < 3; ++c) off = Math.max(off, Math.abs((jvm[at + c] & 0xff) - ((rgb >> (16 - 8 * c)) & 0xff)));
        return off;
    }

    /** Whether the JVM's pixel is within CLOSE_CHANNEL of one of the desktop's pixels around it. */
    private static boolean matchesBeside(byte[] jvm, BufferedImage desktop, int x, int y) {
        for (int dy = Math.max(0, y - 1); dy <= Math.min(HEIGHT - 1, y + 1); ++dy)
            for (int dx = Math.max(0, x - 1); dx <= Math.min(WIDTH - 1, x + 1); ++dx)
                if (difference(jvm, desktop, x, y, dx, dy) <= CLOSE_CHANNEL) return true;
        return false;
    }

    /**
     * Red, green and blue of every pixel (the surface is shown opaque, so its
     * alpha is not looked at). A pixel more than FAR_CHANNEL off passes only
     * where a hard (not anti-aliased) edge lies a pixel over: the desktop has
     * the JVM's colour right beside it. Two rasterisers may round a pixel
     * centre lying within a fraction of a pixel of such an edge either way.
     */
    static void compare(String name, byte[] jvm, BufferedImage desktop) throws IOException {
        if (desktop.getWidth() != WIDTH || desktop.getHeight() != HEIGHT) {
            check(false, name + ": the desktop frame is " + WIDTH + " x " + HEIGHT);
            return;
        }
        long far = 0, edgeShifted = 0, notClose = 0;
        int worst = 0, worstX = 0, worstY = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                int off = difference(jvm, desktop, x, y, x, y);
                if (off > worst) {
                    worst = off;
                    worstX = x;
                    worstY = y;
                }
                if (off > CLOSE_CHANNEL) notClose++;
                if (off <= FAR_CHANNEL) continue;
                if (matchesBeside(jvm, desktop, x, y)) {
                    edgeShifted++;
                    continue;
                }
                far++;
            }
        }
        double close = 1.0 - (double) notClose / (WIDTH * HEIGHT);
        check(close >= MOST && far == 0, String.format(
            "%s: %.3f %% of the pixels within %d of the desktop's; %d beyond %d, %d more on a hard edge a pixel over"
                + " (the largest difference %d, at %d, %d)",
            name, close * 100, CLOSE_CHANNEL, far, FAR_CHANNEL, edgeShifted, worst, worstX, worstY));
        writeSideBySide(out.resolve("side-by-side-" + name + ".png"), jvm, desktop);
    }

    /** The two frames at half size, the JVM's on the left. */
    static void writeSideBySide(Path file, byte[] jvm, BufferedImage desktop) throws IOException {
        int w = WIDTH / 2, h = HEIGHT / 2;
        BufferedImage pair = new BufferedImage(2 * w, h, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int[] left = new int[3], right = new int[3];
                for (int k = 0; k < 4; ++k) {
                    int sx = 2 * x + (k & 1), sy = 2 * y + (k >> 1);
                    int at = (sy * WIDTH + sx) * 4, rgb = desktop.getRGB(sx, sy);
                    for (int c = 0; c < 3; ++c) {
                        left[c] += jvm[at + c] & 0xff;
                        right[c] += (rgb >> (16 - 8 * c)) & 0xff;
                    }
                }
                pair.setRGB(x, y, (left[0] / 4) << 16 | (left[1] / 4) << 8 | left[2] / 4);
                pair.setRGB(w + x, y, (right[0] / 4) << 16 | (right[1] / 4) << 8 | right[2] / 4);
            }
        }
        ImageIO.write(pair, "png", file.toFile());
    }

    static void writePicture(Path file, byte[] rgba, int width, int height) throws IOException {
        if (rgba == null) return;
        BufferedImage picture = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int at = (y * width + x) * 4;
                picture.setRGB(x, y, (rgba[at] & 0xff) << 16 | (rgba[at + 1] & 0xff) << 8 | (rgba[at + 2] & 0xff));
            }
        ImageIO.write(picture, "png", file.toFile());
    }

    // ---- folders --------------------------------------------------------------------------------------------

    private static Path freshFolder(String name) throws IOException {
        Path folder = out.resolve(name);
        removeFolder(folder);
        return Files.createDirectories(folder);
    }

    private static void removeFolder(Path folder) throws IOException {
        if (!Files.exists(folder)) return;
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) Files.delete(path);
        }
    }
}
