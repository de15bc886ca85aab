package vesu.testhost;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;

/**
 * What happens in each frame of a run that the JVM host and the desktop
 * program both play: the touches delivered before a frame, the frames whose
 * picture is kept, and where the JVM host loses its GL context. The desktop
 * gets it as a replay script whose times fall on the same frames.
 */
final class FramePlan {
    /** One touch of finger 0, in surface pixels (origin top left). */
    static final class Touch {
        final String phase;  // "begin", "move" or "end"
        final float x;
        final float y;

        Touch(String phase, float x, float y) {
            this.phase = phase;
            this.x = x;
            this.y = y;
        }
    }

    final double frameSeconds;
    final Map<Integer, List<Touch>> touches = new TreeMap<>();
    final Map<Integer, String> captures = new TreeMap<>();
    /** Frames before which the JVM host's context is lost and a new surface made. */
    final List<Integer> contextLosses = new ArrayList<>();
    int frames = 0;

    FramePlan(double frameSeconds) {
        this.frameSeconds = frameSeconds;
    }

    FramePlan touch(int frame, String phase, float x, float y) {
        touches.computeIfAbsent(frame, f -> new ArrayList<>()).add(new Touch(phase, x, y));
        frames = Math.max(frames, frame + 1);
        return this;
    }

    /** A drag of finger 0 from its first point to its last, one point a frame from `frame` on; the finger stays down. */
    FramePlan drag(int frame, float[][] points) {
        touch(frame, "begin", points[0][0], points[0][1]);
        for (int i = 1; i < points.length; ++i) touch(frame + i, "move", points[i][0], points[i][1]);
        return this;
    }

    FramePlan capture(int frame, String name) {
        if (frame < 1) throw new IllegalArgumentException("the desktop's script cannot take frame 0");
        captures.put(frame, name);
        frames = Math.max(frames, frame + 1);
        return this;
    }

    FramePlan loseContextBefore(int frame) {
        contextLosses.add(frame);
        frames = Math.max(frames, frame + 1);
        return this;
    }

    /** The desktop's script: an event at frame k's clock goes in before frame k (counting from 0). */
    String desktopScript() {
        StringBuilder script = new StringBuilder("# Written by the JVM host's frame test: the same input, frame by frame.\n");
        Map<Integer, List<String>> lines = new TreeMap<>();
        touches.forEach((frame, list) -> {
            for (Touch t : list)
                lines.computeIfAbsent(frame, f -> new ArrayList<>())
                     .add(String.format(Locale.ROOT, "touch %s 0 %.1f %.1f", t.phase, t.x, t.y));
        });
        captures.forEach((frame, name) ->
            lines.computeIfAbsent(frame, f -> new ArrayList<>()).add("screenshot desktop-" + name + ".png"));
        lines.forEach((frame, list) -> {
            for (String line : list)
                script.append(String.format(Locale.ROOT, "%.6f %s\n", frame * frameSeconds, line));
        });
        return script.toString();
    }
}
